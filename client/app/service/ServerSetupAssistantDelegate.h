#pragma once

class ServerSetupAssistant;

// Told by the setup assistant when it reaches its upload step.
class ServerSetupAssistantDelegate
{
public:
    virtual ~ServerSetupAssistantDelegate() = default;
    virtual void assistantIsReady(ServerSetupAssistant& assistant) = 0;
};
