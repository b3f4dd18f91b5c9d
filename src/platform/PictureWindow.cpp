#include "PictureWindow.h"

#include "SharedPictureBuffer.h"
#include "Xcb.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// Pictures are written in turn: the server has long read one before it is written again.
constexpr int slots = 3;

uint8_t depthOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!reply)
        return 0;
    const uint8_t depth = reply->depth;
    std::free(reply);
    return depth;
}

std::size_t bytesOf(QSize pixels)
{
    return std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
}
} // namespace

bool PictureWindow::isAvailable()
{
    // Asked for every frame; the answer holds for the process's one display.
    static const bool available = [] {
        xcb_connection_t *connection = Xcb::connection();
        const xcb_query_extension_reply_t *extension =
            connection ? xcb_get_extension_data(connection, &xcb_shm_id) : nullptr;
        return extension && extension->present;
    }();
    return available;
}

PictureWindow::PictureWindow(QWindow *parent)
    : QWindow(parent)
    , m_connection(Xcb::connection())
{
    // The parent's visual: with a compositor, what the picture leaves clear stays see-through.
    setFormat(parent->format());
    setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
}

PictureWindow::~PictureWindow()
{
    if (m_context)
        xcb_free_gc(m_connection, m_context);
}

QImage PictureWindow::canvas(QSize pixels)
{
    if (pixels.isEmpty() || !prepare(bytesOf(pixels) * slots))
        return {};
    m_slot = (m_slot + 1) % slots;
    m_canvasSize = pixels;
    return QImage(m_buffer->data() + bytesOf(pixels) * std::size_t(m_slot), pixels.width(), pixels.height(),
                  pixels.width() * 4, QImage::Format_ARGB32_Premultiplied);
}

void PictureWindow::present(const QRect &geometry)
{
    m_shownSlot = m_slot;
    m_shownSize = m_canvasSize;
    if (this->geometry() != geometry)
        setGeometry(geometry);
    if (!isVisible())
        setVisible(true);
    put();
}

void PictureWindow::exposeEvent(QExposeEvent *)
{
    put();
}

bool PictureWindow::prepare(std::size_t pictureBytes)
{
    if (!m_connection || m_refused)
        return false;
    if (!m_context) {
        const auto window = xcb_window_t(winId());
        m_context = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, m_context, window, 0, nullptr);
        m_depth = depthOf(m_connection, window);
    }
    if (!m_buffer || m_buffer->size() < pictureBytes) {
        m_buffer.reset();
        m_shownSlot = -1;
        m_buffer = SharedPictureBuffer::make(m_connection, pictureBytes);
        // A server that shares no memory (a remote display) is not asked again for every frame.
        m_refused = !m_buffer;
    }
    // Pictures are 32 bits a pixel, as the server keeps windows of 24 and 32 bits deep.
    return m_buffer && m_depth >= 24;
}

void PictureWindow::put()
{
    if (!isExposed() || m_shownSlot < 0 || !m_buffer)
        return;
    const auto width = uint16_t(m_shownSize.width());
    const auto height = uint16_t(m_shownSize.height());
    xcb_shm_put_image(m_connection, xcb_window_t(winId()), m_context, width, height, 0, 0, width, height, 0, 0,
                      m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_buffer->segment(),
                      uint32_t(bytesOf(m_shownSize) * std::size_t(m_shownSlot)));
    xcb_flush(m_connection);
}
