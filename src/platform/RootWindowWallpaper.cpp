/*
 * Sets the X11 desktop background directly over an xcb connection. Paint loads the picture and
 * finds the default screen. It checks that the screen's depth and byte order match QImage's 32-bit
 * pixels, then has Compose draw a screen-sized canvas for the placement. upload copies that canvas
 * into a new pixmap, which is then published as the root window's background and in two atom
 * properties. The helpers atom and pixmapProperty wrap round trips to the server, and every reply
 * is freed by a unique_ptr with free.
 */
#include "platform/RootWindowWallpaper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <QPainter>
#include <QSysInfo>
#include <xcb/xcb.h>

namespace {

struct ConnectionCloser
{
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// only_if_exists is 0, so the server creates the atom when it lacks it; a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                    &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_pixmap_t pixmapProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &free);
    // Only a single 32-bit item of type PIXMAP is accepted; a missing property, or one of another
    // type or size, gives XCB_NONE.
    if (!reply || reply->type != XCB_ATOM_PIXMAP || xcb_get_property_value_length(reply.get()) != 4)
        return XCB_NONE;
    return *static_cast<xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
}

// Uploads the picture in pieces the server accepts (a request has a size limit).
void upload(xcb_connection_t* c, xcb_pixmap_t pixmap, uint8_t depth, const QImage& image)
{
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const qsizetype rowBytes = image.bytesPerLine();
    // The maximum request length is counted in 4-byte units, and 64 bytes are left for the
    // PutImage request's own header.
    const uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - 64;
    // With a limit of 65535 units, 262076 bytes remain, so a 1920-pixel RGB32 row of 7680 bytes
    // goes 34 rows per request; max keeps at least one row when a single row exceeds the limit.
    const int rowsPerPiece = std::max(1, static_cast<int>(maxBytes / rowBytes));
    for (int y = 0; y < image.height(); y += rowsPerPiece) {
        const int rows = std::min(rowsPerPiece, image.height() - y);
        // Each piece lands at row y of the pixmap, and its byte count is rows times the image's
        // stride, read straight from the image's scan lines.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(image.width()),
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, depth,
                      static_cast<uint32_t>(rows * rowBytes), image.constScanLine(y));
    }
    xcb_free_gc(c, gc);
}

} // namespace

QImage RootWindowWallpaper::Compose(const QImage& picture, QSize screen, WallpaperPlacement placement)
{
    // RGB32 matches the pixel layout Paint accepts, and black stays wherever the placement leaves
    // the screen uncovered.
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect whole(QPoint(0, 0), screen);
    switch (placement) {
    case WallpaperPlacement::Stretched:
        painter.drawImage(whole, picture);
        break;
    case WallpaperPlacement::Tiled:
        // A brush made from the image repeats it from the origin in both directions.
        painter.fillRect(whole, QBrush(picture));
        break;
    case WallpaperPlacement::Centered: {
        QRect place(QPoint(0, 0), picture.size());
        // The picture is drawn at its own size and centred, so one larger than the screen is cut
        // off evenly on opposite sides.
        place.moveCenter(whole.center());
        painter.drawImage(place, picture);
        break;
    }
    case WallpaperPlacement::Zoomed: {
        // The picture is scaled to cover the screen with its aspect kept: for example, 1000×500 on
        // 1920×1080 becomes 2160×1080, and centring cuts 120 pixels from each side.
        QRect place(QPoint(0, 0), picture.size().scaled(screen, Qt::KeepAspectRatioByExpanding));
        place.moveCenter(whole.center());
        painter.drawImage(place, picture);
        break;
    }
    }
    return canvas;
}

bool RootWindowWallpaper::Paint(const QString& file, WallpaperPlacement placement, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QImage picture(file);
    if (picture.isNull())
        return fail(QStringLiteral("The picture could not be read: ") + file);
    int screenNumber = 0;
    // A null display name means DISPLAY is used, and screenNumber receives the default screen; the
    // unique_ptr disconnects on every return.
    Connection c(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(c.get()))
        return fail(QStringLiteral("No X display to set the wallpaper on."));
    const xcb_setup_t* setup = xcb_get_setup(c.get());
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // Advances to the default screen's entry, stopping when the list of screens runs out.
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    // 32-bit pixels in the machine's byte order are what QImage holds; other visuals would need
    // a conversion no desktop of today asks for.
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    // Refuses depths other than 24 and 32, and a server byte order unlike the machine's, so that
    // the canvas bytes can be sent unchanged.
    if (!screen || (screen->root_depth != 24 && screen->root_depth != 32) ||
        (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
        return fail(QStringLiteral("The X display's colour depth is not supported for the wallpaper."));

    const QImage canvas =
        Compose(picture, QSize(screen->width_in_pixels, screen->height_in_pixels), placement);
    // The pixmap has the root's depth and size and is created against the root, so it can serve as
    // the root's background.
    const xcb_pixmap_t pixmap = xcb_generate_id(c.get());
    xcb_create_pixmap(c.get(), screen->root_depth, pixmap, screen->root, screen->width_in_pixels,
                      screen->height_in_pixels);
    upload(c.get(), pixmap, screen->root_depth, canvas);

    const xcb_atom_t rootId = atom(c.get(), "_XROOTPMAP_ID");
    const xcb_atom_t setrootId = atom(c.get(), "ESETROOT_PMAP_ID");
    // The previous picture belongs to a kept connection of a root setter: free it.
    const xcb_pixmap_t previous = pixmapProperty(c.get(), screen->root, setrootId);
    // A pixmap is taken as one left by a root setter only when both properties name it; killing
    // its client frees the resources that client kept, that pixmap among them.
    if (previous != XCB_NONE && previous == pixmapProperty(c.get(), screen->root, rootId))
        xcb_kill_client(c.get(), previous);
    // Both properties are replaced with the new pixmap id, stored as one 32-bit item each.
    for (const xcb_atom_t property : {rootId, setrootId})
        xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, screen->root, property, XCB_ATOM_PIXMAP, 32, 1,
                            &pixmap);
    xcb_change_window_attributes(c.get(), screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    // Width and height 0 clear the whole root, so it repaints with the new background at once.
    xcb_clear_area(c.get(), 0, screen->root, 0, 0, 0, 0);
    // Keeps this connection's pixmap after the disconnect, so that a later call finds it through
    // ESETROOT_PMAP_ID and frees it.
    xcb_set_close_down_mode(c.get(), XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    // A round trip: every request above has reached the server before the connection closes.
    free(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
    // An error here means the server dropped the connection before the round trip was answered.
    if (xcb_connection_has_error(c.get()))
        return fail(QStringLiteral("The X display closed the connection while the wallpaper was set."));
    return true;
}
