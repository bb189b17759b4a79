#pragma once

class ServerSettings;

// The settings the program writes at launch when they are absent; a value already there,
// even one missing keys, is kept as it is.
namespace ServerDefaults {

// The mail settings, then the storage settings, then the quit confirmation.
void writeSettingsDefaults(ServerSettings& settings);
// "serverPort" 6000.
void writePortDefault(ServerSettings& settings);

} // namespace ServerDefaults
