"""Tests of the Claude Code hook script, run as Claude Code runs it, with HOME in a temporary folder."""

import fcntl
import json
import os
import resource
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "resources", "hooks", "status_writer.py")
SESSION = "1bbbe99c-57ac-4038-9f13-a43569e4caf3"


def load_payloads():
    """Real hook payloads by event name; Notification by its notification_type."""
    payloads = {}
    with open(os.path.join(HERE, "fixtures", "hook-payloads.jsonl"), encoding="utf-8") as lines:
        for line in lines:
            entry = json.loads(line)
            stdin = entry["stdin"]
            payloads[stdin.get("notification_type", entry["argv_event"])] = stdin
    return payloads


PAYLOADS = load_payloads()


class StatusWriterTest(unittest.TestCase):
    def setUp(self):
        self._home = tempfile.TemporaryDirectory()
        self.home = self._home.name
        self.data = os.path.join(self.home, ".purrview")
        self.status_path = os.path.join(self.data, "status.json")
        self.sessions = os.path.join(self.data, "sessions")

    def tearDown(self):
        self._home.cleanup()

    def run_hook(self, *args, stdin=b"", home=None, file_size_limit=None):
        if isinstance(stdin, dict):
            stdin = json.dumps(stdin).encode()
        env = {"HOME": home or self.home, "PATH": os.environ.get("PATH", "")}

        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        # Claude Code waits for the hook: one that does not end within the timeout fails the test.
        done = subprocess.run([sys.executable, SCRIPT, *args], input=stdin, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=15,
                              preexec_fn=limit_file_size if file_size_limit is not None else None)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr, b"")

    def status(self):
        with open(self.status_path, "rb") as file:
            return json.loads(file.read())

    def session_file(self, session_id=SESSION):
        with open(os.path.join(self.sessions, session_id + ".json"), "rb") as file:
            return json.loads(file.read())

    def test_events_map_to_statuses(self):
        cases = [
            # (event argument, payload key, status, tool)
            ("SessionStart", "SessionStart", "idle", None),
            ("PreToolUse", "PreToolUse", "working", "Bash"),
            ("PostToolUse", "PostToolUse", "working", "Bash"),
            ("PermissionRequest", "PermissionRequest", "needs_input", "Bash"),
            ("Notification", "permission_prompt", "needs_input", None),
            ("Notification", "idle_prompt", "idle", None),
            ("Stop", "Stop", "completed", None),
        ]
        for event, key, status, tool in cases:
            with self.subTest(event=event, payload=key):
                self.run_hook(event, stdin=PAYLOADS[key])
                record = self.status()
                self.assertEqual(record["status"], status)
                self.assertEqual(record.get("tool"), tool)
                self.assertRegex(record["timestamp"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")

                session = self.session_file(PAYLOADS[key]["session_id"])
                self.assertEqual(session["status"], status)
                self.assertEqual(session["session_id"], PAYLOADS[key]["session_id"])
                self.assertEqual(session["cwd"], PAYLOADS[key]["cwd"])
                self.assertEqual(session["transcript_path"], PAYLOADS[key]["transcript_path"])
                self.assertRegex(session["timestamp"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")

    def test_elicitation_dialog_needs_input(self):
        payload = dict(PAYLOADS["permission_prompt"], notification_type="elicitation_dialog")
        self.run_hook("Notification", stdin=payload)
        self.assertEqual(self.status()["status"], "needs_input")

    def test_events_that_change_nothing(self):
        other_notification = dict(PAYLOADS["idle_prompt"], notification_type="auth_success")
        cases = [
            ("unknown event", ("UserPromptSubmit",), PAYLOADS["UserPromptSubmit"]),
            ("other notification", ("Notification",), other_notification),
            ("no argument", (), PAYLOADS["PreToolUse"]),
        ]
        for name, args, payload in cases:
            with self.subTest(name):
                self.run_hook(*args, stdin=payload)
                self.assertFalse(os.path.exists(self.data))

    def test_payload_text_round_trips(self):
        payload = dict(PAYLOADS["PreToolUse"], cwd="/home/us\u00e9r/\u30d7\u30ed \"q\"\n", tool_name="mcp__\U0001f431")
        stdin = b"\n  " + json.dumps(payload, ensure_ascii=False).encode() + b"\r\n"
        self.run_hook("PreToolUse", stdin=stdin)
        self.assertEqual(self.status()["tool"], payload["tool_name"])
        self.assertEqual(self.session_file()["cwd"], payload["cwd"])

    def test_session_end_sets_idle_and_removes_the_session(self):
        self.run_hook("PreToolUse", stdin=PAYLOADS["PreToolUse"])
        self.run_hook("SessionEnd", stdin=PAYLOADS["SessionEnd"])
        self.assertEqual(self.status()["status"], "idle")
        self.assertEqual(os.listdir(self.sessions), [])

    def test_status_file_is_replaced_whole(self):
        self.run_hook("PreToolUse", stdin=dict(PAYLOADS["PreToolUse"], tool_name="A" * 80))
        self.run_hook("Stop", stdin=PAYLOADS["Stop"])  # a shorter record over a longer one
        with open(self.status_path, "rb") as file:
            self.assertEqual(file.read(), json.dumps(self.status(), separators=(",", ":")).encode())
        self.assertEqual(self.status()["status"], "completed")
        self.assertNotIn("tool", self.status())
        self.assertEqual(sorted(os.listdir(self.data)), ["sessions", "status.json"])

    def test_reader_never_sees_a_partial_record(self):
        """A reader polling the file while hooks rewrite it, with records from a few bytes to many
        pages long, finds a whole record at every read."""
        self.run_hook("SessionStart", stdin=PAYLOADS["SessionStart"])
        stop = threading.Event()
        bad, reads = [], [0]

        def poll():
            while not stop.is_set():
                with open(self.status_path, "rb") as file:
                    content = file.read()
                reads[0] += 1
                try:
                    json.loads(content)
                except ValueError:
                    bad.append(content[:40])

        reader = threading.Thread(target=poll)
        reader.start()
        try:
            for size in [10, 5000, 20, 4097, 60000, 30, 8192, 4000, 100000, 15]:
                self.run_hook("PreToolUse", stdin=dict(PAYLOADS["PreToolUse"], tool_name="T" * size))
                self.assertEqual(len(self.status()["tool"]), size)
        finally:
            stop.set()
            reader.join()
        self.assertGreater(reads[0], 0)
        self.assertFalse(bad, "%d of %d reads were no whole record, such as %r" % (len(bad), reads[0], bad[:1]))

    def test_oversized_old_status_file_is_replaced_by_the_record(self):
        os.makedirs(self.data)
        with open(self.status_path, "wb") as file:
            file.write(b"x" * 100000)
        self.run_hook("Stop", stdin=PAYLOADS["Stop"])
        self.assertEqual(self.status()["status"], "completed")
        self.assertLess(os.path.getsize(self.status_path), 1000)

    def test_unsafe_session_ids_write_no_session_file(self):
        for session_id in ["../escape", "a/b", "", ".", "..", "_x/../../y", "id with space", 7, None]:
            with self.subTest(session_id=session_id):
                self.run_hook("PreToolUse", stdin=dict(PAYLOADS["PreToolUse"], session_id=session_id))
                self.assertEqual(self.status()["status"], "working")
                self.assertFalse(os.path.exists(self.sessions) and os.listdir(self.sessions))
                self.assertEqual(sorted(os.listdir(self.data)), ["status.json"])
                self.assertEqual(sorted(os.listdir(self.home)), [".purrview"])

    def test_session_file_leaves_no_temporary_behind(self):
        for event in ("SessionStart", "PreToolUse", "Stop"):
            self.run_hook(event, stdin=PAYLOADS[event])
        self.assertEqual(os.listdir(self.sessions), [SESSION + ".json"])

    def test_bad_input_never_fails(self):
        cases = [
            ("not JSON", b"{"),
            ("JSON list", b"[1, 2]"),
            ("extra data", json.dumps(PAYLOADS["PreToolUse"]).encode() + b" x"),
            ("two objects", b"{}{}"),
            ("NaN", b'{"tool_name": NaN}'),
            ("deeply nested", b"[" * 100000),
            ("empty", b""),
            ("binary", bytes(range(256))),
            ("wrong types", json.dumps({"session_id": {}, "tool_name": [], "notification_type": 3}).encode()),
        ]
        for name, stdin in cases:
            with self.subTest(name):
                self.run_hook("PreToolUse", stdin=stdin)
                self.assertEqual(self.status()["status"], "working")
                self.assertIsNone(self.status().get("tool"))

    def test_unwritable_home_never_fails(self):
        not_a_folder = os.path.join(self.home, "file")
        with open(not_a_folder, "w"):
            pass
        self.run_hook("PreToolUse", stdin=PAYLOADS["PreToolUse"], home=not_a_folder)

    def test_fifo_in_place_of_the_status_file_is_left_alone(self):
        os.makedirs(self.data)
        os.mkfifo(self.status_path)
        self.run_hook("Stop", stdin=PAYLOADS["Stop"])  # must not block
        self.assertEqual(self.session_file()["status"], "completed")

    def test_link_in_place_of_the_status_file_is_not_followed(self):
        os.makedirs(self.data)
        target = os.path.join(self.home, "elsewhere")
        with open(target, "w", encoding="utf-8") as file:
            file.write("keep")
        os.symlink(target, self.status_path)
        dangling = os.path.join(self.home, "not-there")
        for link_target in (target, dangling):
            os.remove(self.status_path)
            os.symlink(link_target, self.status_path)
            self.run_hook("Stop", stdin=PAYLOADS["Stop"])
            self.assertTrue(os.path.islink(self.status_path))
            self.assertEqual(self.session_file()["status"], "completed")
        with open(target, encoding="utf-8") as file:
            self.assertEqual(file.read(), "keep")
        self.assertFalse(os.path.exists(dangling))

    def test_held_lock_on_the_status_file_does_not_stall_the_hook(self):
        self.run_hook("SessionStart", stdin=PAYLOADS["SessionStart"])
        with open(self.status_path, "rb") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            self.run_hook("PreToolUse", stdin=PAYLOADS["PreToolUse"])
        self.assertEqual(self.status()["status"], "working")
        self.assertEqual(self.session_file()["status"], "working")

    def test_standard_input_left_open_does_not_stall_the_hook(self):
        env = {"HOME": self.home, "PATH": os.environ.get("PATH", "")}
        hook = subprocess.Popen([sys.executable, SCRIPT, "PreToolUse"], stdin=subprocess.PIPE, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            hook.stdin.write(b'{"tool_name": "Bash"')  # and never closed
            hook.stdin.flush()
            self.assertEqual(hook.wait(timeout=15), 0)
        finally:
            hook.kill()
            hook.communicate()
        self.assertEqual(self.status()["status"], "working")

    def test_hard_link_in_place_of_the_status_file_is_not_written(self):
        os.makedirs(self.data)
        target = os.path.join(self.home, "elsewhere")
        with open(target, "w", encoding="utf-8") as file:
            file.write("keep")
        os.link(target, self.status_path)
        self.run_hook("Stop", stdin=PAYLOADS["Stop"])
        with open(target, encoding="utf-8") as file:
            self.assertEqual(file.read(), "keep")
        self.assertEqual(self.session_file()["status"], "completed")

    def test_link_in_place_of_the_sessions_folder_is_not_followed(self):
        os.makedirs(self.data)
        elsewhere = os.path.join(self.home, "elsewhere")
        os.makedirs(elsewhere)
        os.symlink(elsewhere, self.sessions)
        self.run_hook("PreToolUse", stdin=PAYLOADS["PreToolUse"])
        self.assertEqual(self.status()["status"], "working")
        self.assertEqual(os.listdir(elsewhere), [])

    def test_file_size_limit_writes_whole_records_or_none(self):
        # The sizes of the two records, measured in a home of their own.
        with tempfile.TemporaryDirectory() as measure:
            self.run_hook("PreToolUse", stdin=PAYLOADS["PreToolUse"], home=measure)
            status_size = os.path.getsize(os.path.join(measure, ".purrview", "status.json"))
            session_size = os.path.getsize(os.path.join(measure, ".purrview", "sessions", SESSION + ".json"))
        self.assertLess(status_size, session_size)
        old = b'{"status":"idle","timestamp":"x"}'
        cases = [
            # (name, file-size limit, status record written, session file written)
            ("nothing fits", len(old) + 5, False, False),
            ("only the status record fits", status_size, True, False),
            ("both fit", session_size, True, True),
        ]
        for name, limit, status_written, session_written in cases:
            with self.subTest(name):
                os.makedirs(self.sessions, exist_ok=True)
                for entry in os.listdir(self.sessions):
                    os.remove(os.path.join(self.sessions, entry))
                with open(self.status_path, "wb") as file:
                    file.write(old)
                self.run_hook("PreToolUse", stdin=PAYLOADS["PreToolUse"], file_size_limit=limit)
                self.assertEqual(self.status()["status"], "working" if status_written else "idle")
                names = os.listdir(self.sessions)
                self.assertEqual(names, [SESSION + ".json"] if session_written else [])
                if session_written:
                    self.assertEqual(self.session_file()["status"], "working")

    def test_the_installer_sees_idle_prompt_support(self):
        with open(SCRIPT, encoding="utf-8") as file:
            self.assertIn("idle_prompt", file.read())


if __name__ == "__main__":
    unittest.main()
