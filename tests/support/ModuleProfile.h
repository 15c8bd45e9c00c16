#pragma once
// The files through which the module, started as the management system
// starts it ("/I127.0.0.1" and switches), reaches a simulated access point:
// the device profile (SNMPv1, all six numeric keys, "AgentPort" = the
// simulator's port) in <folder>/profiles/ and a registry file naming that
// folder. Point VANTREL_REGISTRY at the returned path. Qt-free.

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace simtest {

inline std::string writeModuleProfile(const std::string& folder, uint16_t port)
{
    const std::string profiles = folder + "/profiles/";
    mkdir(profiles.c_str(), 0700);
    std::ofstream(profiles + "127.0.0.1.cfg")
        << "[Program Information]\nAgentPort=" << port
        << "\nVersion=0\nContextName=\nContextEngineID=\nSecurityModel=1\nSecurityLevel=0\nSecurityName=\n"
           "AuthProtocol=0\nPrivProtocol=0\nAuthPassword=\nPrivPassword=\n";
    const std::string registry = folder + "/registry.ini";
    std::ofstream(registry) << "[SOFTWARE\\Vantrel\\Vistrum5.1\\MibFile]\nPath=" << profiles << "\n";
    return registry;
}

}  // namespace simtest
