#pragma once
// A pseudo-terminal pair standing for a serial device: the program under test opens the slave's
// path as its port, the test writes what the device would send into the master.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testsupport {

class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char nome[128];
        if (ptsname_r(master_, nome, sizeof nome) != 0) throw std::runtime_error("no pseudo-terminal name");
        slave_ = nome;
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0) close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The path the port opens.
    const std::string& SlavePath() const { return slave_; }
    // What the device sends.
    void Envia(const std::string& bytes) const
    {
        const char* p = bytes.data();
        size_t resta = bytes.size();
        while (resta > 0) {
            const ssize_t n = write(master_, p, resta);
            if (n <= 0) throw std::runtime_error("pseudo-terminal write failed");
            p += n;
            resta -= size_t(n);
        }
    }

private:
    int master_ = -1;
    std::string slave_;
};

} // namespace testsupport
