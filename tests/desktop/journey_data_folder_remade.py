"""The user deletes ~/.purrview while the program runs, and the hook makes it again at its next
event: the pill follows the status file again, and the missing sessions folder is reported once."""
import os
import shutil
import time

from journey_status_file_replaced import start_ready_pill


def run(desktop):
    shows = start_ready_pill(desktop)
    shutil.rmtree(os.path.join(desktop.home, ".purrview"))
    warning = "Could not read sessions directory"
    desktop.wait_until(lambda: warning in desktop.app_output(), 20, "the missing sessions folder is reported")
    time.sleep(3)  # three ticks of the sessions folder's rescan
    desktop.check(desktop.app_output().count(warning) == 1,
                  "the missing folder is reported %d times" % desktop.app_output().count(warning))

    desktop.send_hook_event("PreToolUse")
    desktop.wait_until(lambda: shows("blue"), 20, "the pill shows the status written into the new folder")
    desktop.send_hook_event("PermissionRequest")
    desktop.wait_until(lambda: shows("yellow"), 20, "the pill follows the new status file")
    desktop.save("pill", desktop.panel())
