#pragma once

class ZeltoDocument;

// ZeltoClient's window composed as main.cpp composes it (ProgramWindow), logged in to a real
// server on a thread of its own over TCP, while another member's client on a thread of its own
// sends commands: the client's main-thread time for each received command (its decoding, the
// document, sidebar, task list, calendar and quick search, the delayed layouts and toolbar
// validation it causes), paint excluded and printed beside, and the same command applied to a
// copy of the document alone, measured in the same run. Prints its figures and goals; false
// when something went wrong.
bool runWindowCommandsBench(const ZeltoDocument& source);
