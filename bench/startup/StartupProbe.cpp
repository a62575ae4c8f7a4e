// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Starts the program and watches the X server until its main window is mapped and its board
// shows: the first square of the board equals the light-square picture, pixel for pixel.
//   startup-probe PROGRAM TITLE PICTURE BOARD_X BOARD_Y [TIMEOUT_MS]
// BOARD_X, BOARD_Y: where the board's first square lies in the window's client area.
// Prints "mapped_ms painted_ms pid", both times counted from just before the program is
// started; exits 1 when the timeout (default 20000 ms) passes first.
//
// It speaks to the X server directly (xcb) and polls every millisecond, because a round of
// xdotool and a screenshot takes tens of milliseconds, as long as what is being measured.
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> TReply<T> Own(T *reply) {
    return TReply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t *x, const char *name) {
    auto reply = Own(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string StringProperty(xcb_connection_t *x, xcb_window_t window, xcb_atom_t property) {
    auto reply = Own(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!reply || reply->format != 8) {
        return {};
    }
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::int64_t CardinalProperty(xcb_connection_t *x, xcb_window_t window, xcb_atom_t property) {
    auto reply = Own(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return -1;
    }
    return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
}

bool Viewable(xcb_connection_t *x, xcb_window_t window) {
    auto reply =
        Own(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The program's viewable window with the title, among the root's children and theirs (a
// window manager puts each client window into a frame of its own).
xcb_window_t FindWindow(xcb_connection_t *x, xcb_window_t root, const std::string &title,
                        std::int64_t pid, xcb_atom_t pidAtom) {
    std::vector<xcb_window_t> level{root};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t parent : level) {
            auto tree = Own(xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr));
            if (!tree) {
                continue;
            }
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                const xcb_window_t child = children[i];
                if (StringProperty(x, child, XCB_ATOM_WM_NAME) == title &&
                    CardinalProperty(x, child, pidAtom) == pid && Viewable(x, child)) {
                    return child;
                }
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return XCB_WINDOW_NONE;
}

bool AreaShows(xcb_connection_t *x, xcb_window_t root, int left, int top, const QImage &picture) {
    auto image = Own(xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(left),
                      static_cast<std::int16_t>(top), static_cast<std::uint16_t>(picture.width()),
                      static_cast<std::uint16_t>(picture.height()), ~0U),
        nullptr));
    if (!image || image->depth != 24 ||
        xcb_get_image_data_length(image.get()) < picture.width() * picture.height() * 4) {
        return false;
    }
    // Depth 24 in 32-bit pixels, low byte first: blue, green, red, unused.
    const std::uint8_t *data = xcb_get_image_data(image.get());
    for (int y = 0; y < picture.height(); ++y) {
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb want = picture.pixel(px, y);
            const std::uint8_t *got = data + (y * picture.width() + px) * 4;
            if (got[0] != qBlue(want) || got[1] != qGreen(want) || got[2] != qRed(want)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s PROGRAM TITLE PICTURE BOARD_X BOARD_Y [TIMEOUT_MS]\n",
                     argv[0]);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const std::string title = argv[2];
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
    const int boardX = std::atoi(argv[4]);
    const int boardY = std::atoi(argv[5]);
    const qint64 timeout = argc > 6 ? std::atoll(argv[6]) : 20000;
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 2;
    }

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");

    QElapsedTimer clock;
    clock.start();
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {}, QString(), &pid)) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    qint64 mapped = -1;
    while (clock.elapsed() < timeout) {
        if (window == XCB_WINDOW_NONE) {
            window = FindWindow(x, root, title, pid, pidAtom);
            if (window != XCB_WINDOW_NONE) {
                mapped = clock.elapsed();
            }
        }
        if (window != XCB_WINDOW_NONE) {
            auto place = Own(xcb_translate_coordinates_reply(
                x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr));
            if (place &&
                AreaShows(x, root, place->dst_x + boardX, place->dst_y + boardY, picture)) {
                std::printf("%lld %lld %lld\n", static_cast<long long>(mapped),
                            static_cast<long long>(clock.elapsed()), static_cast<long long>(pid));
                xcb_disconnect(x);
                return 0;
            }
        }
        QThread::msleep(1);
    }
    std::printf("-1 -1 %lld\n", static_cast<long long>(pid));
    xcb_disconnect(x);
    return 1;
}
