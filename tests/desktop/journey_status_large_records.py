"""The hook replaces the status file whole, whatever the size of its record: the compact pill
follows each status, also when a tool's name makes the record several pages long."""
from journey_status_file_replaced import start_ready_pill


def run(desktop):
    shows = start_ready_pill(desktop)
    steps = [
        # (event, length of the tool name, colour the pill takes)
        ("PreToolUse", 5000, "blue"),
        ("PermissionRequest", 40, "yellow"),
        ("PreToolUse", 60000, "blue"),
        ("SessionStart", None, "green"),
        ("PermissionRequest", 4097, "yellow"),
    ]
    for event, length, colour in steps:
        fields = {"tool_name": "T" * length} if length else {}
        desktop.send_hook_event(event, **fields)
        desktop.wait_until(lambda: shows(colour), 20, "the pill shows %s after %s" % (colour, event))
    desktop.save("pill", desktop.panel())
