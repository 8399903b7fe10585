"""Faults from outside the program, in a real window: the X server going
away. The program ends as it should: never a crash or a hang, and nothing
said that need not be."""

import signal
import time

import harness


class Faults(harness.RealWindowTest):
    def test_the_x_server_going_away(self):
        ways = [
            ("killed while the program is idle", signal.SIGKILL, False),
            ("ended while a drag holds the pointer", signal.SIGTERM, True),
        ]
        for name, how, dragging in ways:
            with self.subTest(name):
                s = self.session()
                s.start_program(self.mixpaint)
                if dragging:
                    x, y = s.to_screen(100, 100)
                    s.xdotool("mousemove", str(x), str(y), "mousedown", "1",
                              "mousemove", str(x + 40), str(y + 30))
                s.x_server.send_signal(how)
                s.x_server.wait(timeout=harness.TIMEOUT)
                gone = time.monotonic()
                status = s.wait_program_exit()
                took = time.monotonic() - gone
                # An exit of its own, not a signal: no core dump.
                self.assertEqual(status, 1, s.program_output())
                self.assertLess(took, 1.0)
                self.assertEqual(s.program_output(),
                                 'mixpaint: the connection to the display "%s" was lost\n'
                                 % s.display)
                s.close()


if __name__ == "__main__":
    harness.main()
