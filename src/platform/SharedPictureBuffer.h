#pragma once

#include <cstddef>
#include <memory>

#include <xcb/xproto.h>

// Memory that this process and the X server both see: a picture written into it goes to a window
// without passing through the connection. Gone with the object, and when the process ends.
class SharedPictureBuffer
{
public:
    // `bytes` of shared memory, attached to the X server of `connection`; null when the server
    // has no shared-memory extension or the system gives no such memory.
    static std::unique_ptr<SharedPictureBuffer> make(xcb_connection_t *connection, std::size_t bytes);
    ~SharedPictureBuffer();

    SharedPictureBuffer(const SharedPictureBuffer &) = delete;
    SharedPictureBuffer &operator=(const SharedPictureBuffer &) = delete;

    unsigned char *data() const { return m_data; }
    std::size_t size() const { return m_bytes; }
    // The X server's name of the memory.
    uint32_t segment() const { return m_segment; }

private:
    SharedPictureBuffer(xcb_connection_t *connection, unsigned char *data, std::size_t bytes, uint32_t segment);

    xcb_connection_t *const m_connection;
    unsigned char *const m_data;
    const std::size_t m_bytes;
    const uint32_t m_segment;
};
