// startup_probe PROGRAM
//
// Starts PROGRAM on the X display named by DISPLAY (a bare X server, no window
// manager) and measures the time from just before the process is created until
// its top-level window is mapped and its first paint has reached the server,
// which is when a user sees the window with everything on it: the program
// builds all its widgets before it shows the window, and the first paint of
// a Qt window flushes the whole window at once. It then ends the program and
// prints, on one line,
//   startup_ms=<wall time> peak_rss_kib=<the program's peak resident memory>
//   cpu_ms=<the program's user and system time until it was ended>
// (the last tells computing from waiting: the program is idle once painted).
// Exit status 1 when the window never shows.
//
// The X server must have a black root (Xvfb -br): a window counts as painted
// once the pixel at its centre is no longer the black it was mapped with.
#include <xcb/xcb.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void say(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

std::string number(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    return std::string(buffer, end);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

bool painted(xcb_connection_t* c, xcb_window_t window, std::uint16_t w, std::uint16_t h)
{
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(w / 2),
                                      static_cast<std::int16_t>(h / 2), 1, 1, ~0u);
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, cookie, nullptr), &std::free);
    if (!reply)
        return false;
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    for (int i = 0; i < length && i < 3; ++i)
        if (data[i] != 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: startup_probe PROGRAM\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("startup_probe: cannot open the display\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }

    const auto deadline = start + std::chrono::seconds(30);
    xcb_window_t window = XCB_NONE;
    std::uint16_t width = 0, height = 0;
    while (window == XCB_NONE && Clock::now() < deadline) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect)
            continue;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr),
                                                 &std::free);
        if (geometry && geometry->width >= 100 && geometry->height >= 100) {
            window = map->window;
            width = geometry->width;
            height = geometry->height;
        }
    }
    bool shown = false;
    while (window != XCB_NONE && !shown && Clock::now() < deadline) {
        shown = painted(c, window, width, height);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto end = Clock::now();

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(c);
    if (!shown) {
        std::fputs("startup_probe: the window never showed\n", stderr);
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    const auto cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    say("startup_ms=" + number(ms) + " peak_rss_kib=" + std::to_string(usage.ru_maxrss) +
        " cpu_ms=" + number(std::chrono::duration<double, std::milli>(cpu).count()) + "\n");
    return 0;
}
