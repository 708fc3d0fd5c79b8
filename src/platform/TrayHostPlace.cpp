/*
 * Finds the tray host's rectangle by asking the X server over Qt's own xcb connection. It interns
 * the _NET_SYSTEM_TRAY_S0 atom and gets that selection's owner. It then walks up from that window
 * until one is viewable and larger than one pixel each way, and finally divides by the primary
 * screen's device pixel ratio. Any failed request yields a null QRect.
 */
#include "platform/TrayHostPlace.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <QGuiApplication>
#include <QScreen>
#include <xcb/xcb.h>

namespace {

// xcb replies are malloc'ed and must be released with free(); holding them in this pointer
// releases them on every early return.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t* x11Connection()
{
    // Null when the platform is not X11 (for instance Wayland) or before the application object
    // exists.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t selectionOwner(xcb_connection_t* c)
{
    static const char name[] = "_NET_SYSTEM_TRAY_S0";
    // only_if_exists is 1: when no client ever created the atom the reply is XCB_ATOM_NONE, and
    // then no tray host can own it.
    const auto atom = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const auto owner =
        owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// The window's rectangle on the root window in device pixels; empty when it is not mapped.
QRect placeOnRoot(xcb_connection_t* c, xcb_window_t window, xcb_window_t root)
{
    const auto attributes =
        owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    const auto origin =
        owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!attributes || !geometry || !origin || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return QRect();
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

xcb_window_t parentOf(xcb_connection_t* c, xcb_window_t window)
{
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

QRect TrayHostPlace()
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return QRect();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = selectionOwner(c);
    if (!screen || window == XCB_WINDOW_NONE)
        return QRect();
    // Some hosts own the selection with a small unmapped window inside the panel: its mapped
    // ancestor below the root is the panel.
    QRect place;
    // At most eight windows are tried, and the root itself never is, since its rectangle would be
    // the whole screen.
    for (int depth = 0; depth < 8 && window != XCB_WINDOW_NONE && window != screen->root; ++depth) {
        place = placeOnRoot(c, window, screen->root);
        if (place.width() > 1 && place.height() > 1)
            break;
        place = QRect();
        window = parentOf(c, window);
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Example: a panel at device pixels (0,2120) of 3840×40 with ratio 2 becomes (0,1060) of
    // 1920×20.
    const qreal ratio = primary ? primary->devicePixelRatio() : 1.0;
    if (place.isNull() || ratio <= 0)
        return place;
    return QRect(QPoint(qRound(place.x() / ratio), qRound(place.y() / ratio)),
                 QSize(qRound(place.width() / ratio), qRound(place.height() / ratio)));
}
