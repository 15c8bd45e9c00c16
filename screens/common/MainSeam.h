#pragma once
// What a screen may use of the main window without linking to it: the
// device's address holders, the PC's own addresses, the log folder and the
// one menu item that screens show or hide. The main window installs itself
// while it exists; tests install a FixedMainSeam with the values they need.

#include <QString>

#include <string>
#include <vector>

class MainSeam {
public:
    virtual ~MainSeam() = default;

    // Texts of the main window's value holders as last read from the device
    // (empty while unknown or after a failed refresh).
    virtual QString deviceAddressText() const = 0;  // hIPAddress
    virtual QString subnetMaskText() const = 0;     // hSubnetMask
    virtual QString systemAddressText() const = 0;  // ifIpAddress

    // The PC's own IPv4 addresses: unique, only ever added.
    virtual const std::vector<std::string>& localAddresses() const = 0;
    // Adds the addresses of the interfaces that are up now.
    virtual void discoverLocalAddresses() = 0;

    // <application data>/KSR-4710.
    virtual QString logFolder() const = 0;

    // Shows or hides Advanced > "ARP Spoofing Prevention".
    virtual void setArpSpoofingVisible(bool visible) = 0;
};

// A seam whose values are set directly; discovery adds nothing unless
// `discovered` is filled. The stand-in while no main window is installed.
class FixedMainSeam : public MainSeam {
public:
    QString deviceAddress;
    QString subnetMask;
    QString systemAddress;
    std::vector<std::string> addresses;
    std::vector<std::string> discovered;  // added by discoverLocalAddresses()
    QString folder;
    bool arpSpoofingVisible = true;
    int discoveries = 0;

    QString deviceAddressText() const override { return deviceAddress; }
    QString subnetMaskText() const override { return subnetMask; }
    QString systemAddressText() const override { return systemAddress; }
    const std::vector<std::string>& localAddresses() const override { return addresses; }
    void discoverLocalAddresses() override;
    QString logFolder() const override { return folder; }
    void setArpSpoofingVisible(bool visible) override { arpSpoofingVisible = visible; }
};

// The installed seam (a FixedMainSeam with empty values when none is).
MainSeam& mainSeam();
// Installs `seam` (not owned); nullptr restores the empty stand-in.
void installMainSeam(MainSeam* seam);
