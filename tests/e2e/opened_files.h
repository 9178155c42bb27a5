#pragma once
// What a program opens in folders a test watches, through the kernel's notices (inotify).
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The files opened in some folders, and the folders themselves opened (listed), from a watch set
// before the program opens them.
class OpenedFiles {
public:
    explicit OpenedFiles(const std::vector<std::string>& folders)
        : watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(watch, 0);
        for (const std::string& folder : folders) {
            const int id = inotify_add_watch(watch, folder.c_str(), IN_OPEN);
            EXPECT_GE(id, 0) << folder;
            byId[id] = folder;
        }
    }
    ~OpenedFiles() { close(watch); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // Every file opened since the watch began, as folder/name, and every folder watched that was
    // opened itself, as folder.
    std::set<std::string> Read()
    {
        alignas(inotify_event) char buffer[65536];
        ssize_t got;
        while ((got = read(watch, buffer, sizeof(buffer))) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // A watch also tells when it ends, its folder removed.
                if (event->mask & IN_OPEN) {
                    opened.insert(event->len > 0 ? byId[event->wd] + "/" + event->name : byId[event->wd]);
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    int watch;
    std::map<int, std::string> byId;
    std::set<std::string> opened;
};
