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
# An older status file larger than this is no record of ours: it is cut instead of padded.
PAD_LIMIT = 4096
# Claude Code waits for every hook: nothing here waits longer than these.
LOCK_SECONDS = 0.05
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


def write_status_file(path, data):
    """Rewrites the status file in place: Purrview watches the file it opened, so the inode must stay.

    Padding a shorter record with spaces instead of truncating keeps the file valid JSON at every
    moment a reader may look; the lock keeps two sessions' hooks from mixing their records.
    """
    # A symbolic link planted in its place is not followed: the open fails and nothing is written.
    flags = os.O_WRONLY | os.O_CREAT | os.O_NONBLOCK | os.O_CLOEXEC | os.O_NOCTTY | os.O_NOFOLLOW
    fd = os.open(path, flags, 0o644)
    try:
        info = os.fstat(fd)
        # A FIFO or a device is left alone, and so is a file with another name elsewhere (a hard link).
        if stat.S_ISREG(info.st_mode) and info.st_nlink == 1 and lock_briefly(fd):
            rewrite_whole(fd, data)
    finally:
        os.close(fd)


def lock_briefly(fd):
    """Takes the lock within LOCK_SECONDS, else gives up: whoever holds it must not stall Claude Code."""
    import fcntl

    deadline = time.monotonic() + LOCK_SECONDS
    while True:
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.002)


def rewrite_whole(fd, data):
    """Puts the whole record in place, or leaves the old one when the record does not fit."""
    size = os.fstat(fd).st_size
    if size > PAD_LIMIT:
        os.ftruncate(fd, 0)
        size = 0
    if size < len(data):
        # Grown with spaces first, which keep the old record valid JSON: a file-size limit or a full
        # disk then stops the growth, not the record.
        if not write_all(fd, b" " * (len(data) - size), size):
            os.ftruncate(fd, size)
            return
    else:
        data += b" " * (size - len(data))
    write_all(fd, data, 0)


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


def write_session_file(folder_fd, session_id, data):
    """Writes under a name beginning with "_", which Purrview skips, and renames it into place
    only when the whole record was written."""
    temporary = "_%s.%d.tmp" % (session_id, os.getpid())
    flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC | os.O_NOFOLLOW
    fd = os.open(temporary, flags, 0o644, dir_fd=folder_fd)
    try:
        try:
            whole = write_all(fd, data, 0)
        finally:
            os.close(fd)
        if whole:
            os.replace(temporary, session_id + ".json", src_dir_fd=folder_fd, dst_dir_fd=folder_fd)
            return
    except BaseException:
        os.unlink(temporary, dir_fd=folder_fd)
        raise
    os.unlink(temporary, dir_fd=folder_fd)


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
        write_status_file(os.path.join(data_folder, "status.json"), encode(status_record(status, tool, session, now)))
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
            write_session_file(folder_fd, session_id, encode(session_record(payload, session_id, status, now)))
    finally:
        os.close(folder_fd)


if __name__ == "__main__":
    try:
        run(sys.argv)
    except BaseException:
        pass
    sys.exit(0)
