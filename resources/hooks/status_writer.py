#!/usr/bin/env python3
"""Claude Code hook that tells Purrview what a session is doing.

Claude Code runs `python3 status_writer.py <EventName>` with the event's JSON on standard input.
The script records the status in ~/.purrview/status.json and in the session's own file
~/.purrview/sessions/<session_id>.json. It runs around every tool call, so it stays small and uses
the standard library only; it never prints and always exits 0, whatever it is given.
"""

import os
import stat
import sys
import time

# json imports re and enum, which take longer than all the rest of this script: the C scanner and
# quoting that json itself uses parse and write the same JSON without them.
try:
    from _json import encode_basestring_ascii as quote, make_scanner
except ImportError:  # a Python without json's C accelerator
    quote = make_scanner = None

EVENTS = ("PreToolUse", "PostToolUse", "Notification", "PermissionRequest", "Stop", "SessionStart", "SessionEnd")
PERMISSION_NOTIFICATIONS = ("permission_prompt", "elicitation_dialog")
SAFE_ID_CHARACTERS = frozenset("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_")
STATUS_NAME = "status.json"
# Claude Code waits for every hook: nothing here waits longer than this.
STDIN_SECONDS = 2.0


def status_for(event, payload):
    """The (status, tool) that an event means, or None when it changes nothing."""
    if event in ("SessionStart", "SessionEnd"):
        return "idle", None
    if event in ("PreToolUse", "PostToolUse"):
        return "working", text(payload.get("tool_name"))
    if event == "PermissionRequest":
        return "needs_input", text(payload.get("tool_name"))
    if event == "Stop":
        return "completed", None
    if event == "Notification":
        kind = payload.get("notification_type")
        if kind in PERMISSION_NOTIFICATIONS:
            return "needs_input", None
        if kind == "idle_prompt":
            return "idle", None
    return None


def text(value):
    return value if isinstance(value, str) else None


class JSONOptions:
    """The options of json.loads at their defaults, as json's C scanner reads them."""

    strict = True
    object_hook = None
    object_pairs_hook = None
    parse_float = float
    parse_int = int
    parse_constant = float


def parse_json(data):
    """json.loads(data), raising ValueError on bad input."""
    if make_scanner is not None:
        try:
            text = data.decode("utf-8").strip(" \t\n\r")
            value, end = make_scanner(JSONOptions)(text, 0)
            if end == len(text):
                return value
        except Exception:
            pass
    import json  # bad input, or no C scanner: json itself decides and says what is wrong

    return json.loads(data)


def read_payload():
    stdin = sys.stdin
    if stdin is None or stdin.isatty():
        return {}
    try:
        payload = parse_json(read_bounded(stdin.fileno()))
    except (ValueError, RecursionError, OSError):
        return {}
    return payload if isinstance(payload, dict) else {}


def read_bounded(fd):
    """Standard input up to its end, or what came within STDIN_SECONDS: a writer that never
    closes it must not hold Claude Code up."""
    import select

    deadline = time.monotonic() + STDIN_SECONDS
    chunks = []
    while True:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return b"".join(chunks)
        chunk = os.read(fd, 65536)
        if not chunk:
            return b"".join(chunks)
        chunks.append(chunk)


def home_folder():
    home = os.environ.get("HOME")
    if home:
        return home
    import pwd

    return pwd.getpwuid(os.getuid()).pw_dir


def plain_session_id(value):
    """The session id when it is safe as a file name, else None."""
    if isinstance(value, str) and 0 < len(value) <= 200 and SAFE_ID_CHARACTERS.issuperset(value):
        return value
    return None


def encode(record):
    """Compact JSON of a record whose keys and values are all texts."""
    if quote is None:
        import json

        return json.dumps(record, separators=(",", ":")).encode()
    return ("{" + ",".join(quote(key) + ":" + quote(value) for key, value in record.items()) + "}").encode()


def write_status_file(folder_fd, data):
    """Replaces the status file by a new one holding the whole record: a reader sees the old record
    or the new one, never a part of either. Purrview follows the file put in place by the rename.

    A file of another kind in its place (a symbolic link, a FIFO, a file that also has another name)
    is not ours and is left alone.
    """
    try:
        info = os.stat(STATUS_NAME, dir_fd=folder_fd, follow_symlinks=False)
    except FileNotFoundError:
        info = None
    if info is not None and not (stat.S_ISREG(info.st_mode) and info.st_nlink == 1):
        return
    write_whole_file(folder_fd, STATUS_NAME, data)


def write_whole_file(folder_fd, name, data):
    """Writes under a temporary name beginning with "_", which Purrview never reads, and renames it
    into place only when the whole record was written."""
    temporary = "_%s.%d.tmp" % (name, os.getpid())
    try:
        os.unlink(temporary, dir_fd=folder_fd)  # left by an earlier hook of the same process id that was killed
    except FileNotFoundError:
        pass
    flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC | os.O_NOFOLLOW
    fd = os.open(temporary, flags, 0o644, dir_fd=folder_fd)
    try:
        try:
            whole = write_all(fd, data, 0)
        finally:
            os.close(fd)
        if whole:
            os.replace(temporary, name, src_dir_fd=folder_fd, dst_dir_fd=folder_fd)
            return
    except BaseException:
        os.unlink(temporary, dir_fd=folder_fd)
        raise
    os.unlink(temporary, dir_fd=folder_fd)


def write_all(fd, data, offset):
    """True when every byte was written: a write may stop short at a file-size limit or a full disk."""
    view = memoryview(data)
    while view:
        try:
            written = os.pwrite(fd, view, offset)
        except OSError:
            return False
        if written <= 0:
            return False
        view = view[written:]
        offset += written
    return True


def open_sessions_folder(sessions):
    """The sessions folder itself, never a symbolic link planted in its place."""
    os.makedirs(sessions, exist_ok=True)
    return os.open(sessions, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)


def remove_session_file(folder_fd, session_id):
    try:
        os.unlink(session_id + ".json", dir_fd=folder_fd)
    except FileNotFoundError:
        pass


def status_record(status, tool, session, now):
    record = {"status": status, "timestamp": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(now))}
    if tool is not None:
        record["tool"] = tool
    if session is not None:
        record["session"] = session
    return record


def session_record(payload, session_id, status, now):
    record = {"session_id": session_id, "status": status}
    for key in ("cwd", "transcript_path"):
        value = text(payload.get(key))
        if value is not None:
            record[key] = value
    milliseconds = int(now * 1000) % 1000
    record["timestamp"] = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(now)) + ".%03dZ" % milliseconds
    return record


def run(argv):
    event = argv[1] if len(argv) > 1 else None
    if event not in EVENTS:
        return
    payload = read_payload()
    outcome = status_for(event, payload)
    if outcome is None:
        return
    status, tool = outcome
    now = time.time()
    data_folder = os.path.join(home_folder(), ".purrview")
    session = text(payload.get("session_id"))

    try:
        os.makedirs(data_folder, exist_ok=True)
        data_fd = os.open(data_folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
        try:
            write_status_file(data_fd, encode(status_record(status, tool, session, now)))
        finally:
            os.close(data_fd)
    except OSError:
        pass  # the session's own file is still worth writing

    session_id = plain_session_id(session)
    if session_id is None:
        return
    folder_fd = open_sessions_folder(os.path.join(data_folder, "sessions"))
    try:
        if event == "SessionEnd":
            remove_session_file(folder_fd, session_id)
        else:
            write_whole_file(folder_fd, session_id + ".json", encode(session_record(payload, session_id, status, now)))
    finally:
        os.close(folder_fd)


if __name__ == "__main__":
    try:
        run(sys.argv)
    except BaseException:
        pass
    sys.exit(0)
