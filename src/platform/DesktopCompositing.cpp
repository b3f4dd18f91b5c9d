/*
 * Tracks on X11 whether a compositing manager owns screen 0's selection. The shared instance reads
 * the owner once at construction. When XFixes is present, it also subscribes to that selection's
 * owner events on the root window and installs itself as a native event filter. setActive then
 * follows each owner change and emits activeChanged only when the state flips. Without an X
 * connection the state stays active. Without the atom it is inactive and never followed.
 */
#include "DesktopCompositing.h"

#include "Xcb.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace {

bool hasOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A failed request gives a null reply, which is read as no owner.
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_NONE;
    // xcb replies are allocated for the caller and freed with free.
    std::free(reply);
    return owned;
}

// The first event number of XFixes, which reports changes of a selection's owner; -1 without it.
int followOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return -1;
    // XFixes expects its version to be negotiated before other requests. The reply itself is not
    // needed and is only freed.
    std::free(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    // Uses the first screen's root, matching the _S0 selection.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_xfixes_select_selection_input(connection, root, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Flushing sends the subscription now rather than with some later request.
    xcb_flush(connection);
    return extension->first_event;
}

} // namespace

DesktopCompositing &DesktopCompositing::shared()
{
    static DesktopCompositing instance;
    return instance;
}

DesktopCompositing::DesktopCompositing()
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection)
        return;
    // Desktops run one X screen, the first; its compositing manager owns this selection.
    m_selection = Xcb::atom(connection, "_NET_WM_CM_S0");
    if (m_selection == XCB_ATOM_NONE) {
        m_active = false;
        return;
    }
    m_ownerEvent = followOwner(connection, m_selection);
    // The filter is installed only when owner events can arrive.
    if (m_ownerEvent >= 0)
        QCoreApplication::instance()->installNativeEventFilter(this);
    // The owner is read after subscribing, so a change in between still arrives as an event.
    m_active = hasOwner(connection, m_selection);
}

bool DesktopCompositing::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masking the top bit also accepts events marked as sent by another client. XFixes numbers its
    // selection notify from first_event.
    if ((event->response_type & ~0x80) != m_ownerEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection == m_selection)
        setActive(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE);
    // Qt follows its clipboard's owners through the same events: they go on to it.
    return false;
}

void DesktopCompositing::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
