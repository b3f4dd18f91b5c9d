import QtQuick
import QtTest
import Purrview.Status

// The runner reaches the project's modules: the status texts the views show.
TestCase {
    name: "StatusStyle"

    function test_texts_data() {
        return [
            { tag: "idle", status: ClaudeStatus.Idle, text: "Ready" },
            { tag: "working", status: ClaudeStatus.Working, text: "Working..." },
            { tag: "needs input", status: ClaudeStatus.NeedsInput, text: "Needs Input" },
            { tag: "completed", status: ClaudeStatus.Completed, text: "Completed!" },
        ]
    }

    function test_texts(data) {
        compare(StatusStyle.text(data.status), data.text)
    }
}
