#pragma once

#include "ClientAreas.h"

class MainWindowHost;

// Makes the main window's panes and the objects behind its commands, all at once, at start-up,
// with the host they report to. The program's is ClientComposition; the window knows only this.
class ClientAreaFactory
{
public:
    virtual ~ClientAreaFactory() = default;

    virtual ClientAreas createAreas(MainWindowHost& host) = 0;
};
