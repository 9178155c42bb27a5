#pragma once
// Outputs that take nothing for now, as standard error can be: the pipe of a launcher that stopped
// reading it, a terminal paused with Control+S. A test hands Writer() to the program as its
// standard error (a blocking descriptor, as such outputs are handed over), reads what reached it
// and lets it take bytes again.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

class StalledOutput {
public:
    virtual ~StalledOutput() = default;
    StalledOutput() = default;
    StalledOutput(const StalledOutput&) = delete;
    StalledOutput& operator=(const StalledOutput&) = delete;

    // "" once the output stands; else why it does not.
    const std::string& Problem() const { return problem; }
    // The descriptor the program writes to.
    virtual int Writer() const = 0;
    // Takes bytes again, and drops what it held before.
    virtual void Resume() = 0;
    // What has reached it since Resume.
    virtual std::string Read() = 0;

protected:
    static std::string ReadAll(int fd)
    {
        std::string got;
        char bytes[4096];
        for (ssize_t n; (n = read(fd, bytes, sizeof bytes)) > 0;) {
            got.append(bytes, static_cast<size_t>(n));
        }
        return got;
    }

    std::string problem;
};

// A pipe, full, that nobody reads.
class FullPipe : public StalledOutput {
public:
    FullPipe()
    {
        if (pipe2(ends, O_CLOEXEC) != 0) {
            problem = "no pipe";
            return;
        }
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(ends[1], block.data(), block.size()) > 0) {
        }
        fcntl(ends[1], F_SETFL, 0);
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~FullPipe() override
    {
        for (int end : ends) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    int Writer() const override { return ends[1]; }
    void Resume() override { ReadAll(ends[0]); }
    std::string Read() override { return ReadAll(ends[0]); }

private:
    int ends[2] = {-1, -1};
};

// A terminal whose output is stopped, as Control+S stops it.
class PausedTerminal : public StalledOutput {
public:
    PausedTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
            (terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0 || tcflow(terminal, TCOOFF) != 0) {
            problem = "no terminal";
            return;
        }
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PausedTerminal() override
    {
        for (int end : {master, terminal}) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    int Writer() const override { return terminal; }
    void Resume() override { tcflow(terminal, TCOON); }
    std::string Read() override
    {
        // The terminal hands on what it took a moment later.
        usleep(20000);
        return ReadAll(master);
    }

private:
    int master = -1;
    int terminal = -1;
};
