#include "SharedPictureBuffer.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

std::unique_ptr<SharedPictureBuffer> SharedPictureBuffer::make(xcb_connection_t *connection, std::size_t bytes)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present || bytes == 0)
        return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id == -1)
        return nullptr;
    void *data = shmat(id, nullptr, 0);
    const uint32_t segment = xcb_generate_id(connection);
    xcb_generic_error_t *error = nullptr;
    if (data != reinterpret_cast<void *>(-1))
        error = xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, uint32_t(id), 0));
    // Removed now, the memory lives on while this process or the server holds it.
    shmctl(id, IPC_RMID, nullptr);
    if (data == reinterpret_cast<void *>(-1))
        return nullptr;
    if (error) {
        // A server on another machine cannot reach our memory.
        std::free(error);
        shmdt(data);
        return nullptr;
    }
    return std::unique_ptr<SharedPictureBuffer>(
        new SharedPictureBuffer(connection, static_cast<unsigned char *>(data), bytes, segment));
}

SharedPictureBuffer::SharedPictureBuffer(xcb_connection_t *connection, unsigned char *data, std::size_t bytes,
                                         uint32_t segment)
    : m_connection(connection)
    , m_data(data)
    , m_bytes(bytes)
    , m_segment(segment)
{
}

SharedPictureBuffer::~SharedPictureBuffer()
{
    // The server lets go once it has carried out every request before this one.
    xcb_shm_detach(m_connection, m_segment);
    xcb_flush(m_connection);
    shmdt(m_data);
}
