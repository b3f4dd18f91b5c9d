#pragma once

#include <QImage>
#include <QWindow>

#include <memory>

#include <xcb/xproto.h>

class SharedPictureBuffer;

// A native window inside another that shows one picture at a time, put to the screen from memory
// shared with the X server: no scene to walk, clear or blend, and nothing sent through the
// connection but the request. The pointer passes through it to the window beneath. X11 only.
class PictureWindow : public QWindow
{
public:
    // Whether pictures can go to the screen this way here.
    static bool isAvailable();

    explicit PictureWindow(QWindow *parent);
    ~PictureWindow() override;

    // The picture to show next, `pixels` large, to be filled and then presented. Null when the
    // window cannot show one.
    QImage canvas(QSize pixels);
    // Shows the last canvas at `geometry`, in the parent's coordinates.
    void present(const QRect &geometry);

protected:
    void exposeEvent(QExposeEvent *event) override;

private:
    bool prepare(std::size_t pictureBytes);
    void put();

    xcb_connection_t *const m_connection;
    std::unique_ptr<SharedPictureBuffer> m_buffer;
    xcb_gcontext_t m_context = 0;
    uint8_t m_depth = 0;
    int m_slot = 0;
    QSize m_canvasSize;
    QSize m_shownSize;
    int m_shownSlot = -1;
    bool m_refused = false;
};
