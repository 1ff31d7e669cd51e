#!/usr/bin/env python3
"""Runs scripts/check-layers over small trees of two layers: an upward edge
in the known list passes, a new one fails naming the file, the header and
both layers, and a known edge that is gone fails until its line goes."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

LAYERS = "low  low\nhigh high\ntop  tools\n"


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, {"cmake/layers.txt": LAYERS, **files})
        done = subprocess.run([sys.executable, CHECK, "--root", root],
                              capture_output=True, text=True)
        return done.returncode, done.stderr


BASE = {
    "low/a.cpp": '#include "high/b.h"\n#include "low/a.h"\n',
    "low/a.h": "",
    "high/b.h": '#include "low/a.h"\n',
    "low/tests/a_test.cpp": '#include "high/b.h"\n',
    "cmake/layers_known.txt": "# known\nlow/a.cpp -> high/b.h\n",
}


class LayerCheck(unittest.TestCase):
    def test_cases(self):
        # (what, changed files, passes, texts the message must hold)
        cases = [
            ("known upward include and a test's include pass", {}, True, []),
            ("a new upward include fails naming file, header and layers",
             {"low/c.cpp": '#include "high/b.h"\n'}, False,
             ["low/c.cpp -> high/b.h", "layer low", "layer high"]),
            ("a known edge that is gone fails until its line is removed",
             {"low/a.cpp": '#include "low/a.h"\n'}, False,
             ["low/a.cpp -> high/b.h", "remove it"]),
            ("the list shrunk with the edge passes",
             {"low/a.cpp": "", "cmake/layers_known.txt": ""}, True, []),
            ("an upward link fails",
             {"low/CMakeLists.txt": "gf_module(low DEPENDS high)\n",
              "high/CMakeLists.txt": "gf_module(high DEPENDS low)\n"}, False,
             ["link low -> high", "layer low", "layer high"]),
            ("a link from a folder that is not the target's own counts for the target",
             {"low/CMakeLists.txt": "gf_module(low)\n",
              "high/CMakeLists.txt": "gf_module(high)\ntarget_link_libraries(low PUBLIC high)\n"},
             False, ["link low -> high"]),
            ("the topmost layer may include anything",
             {"tools/t.cpp": '#include "high/b.h"\n#include "low/a.h"\n'}, True, []),
        ]
        for what, changes, passes, texts in cases:
            with self.subTest(what):
                code, message = run_check({**BASE, **changes})
                self.assertEqual(code == 0, passes, message)
                for text in texts:
                    self.assertIn(text, message)

    def test_source_in_no_layer_fails(self):
        # A file beside a layer's folder, and a new folder that builds.
        code, message = run_check({**BASE, "cmake/layers.txt": "low low/a.cpp\nhigh high\n",
                                   "low/d.cpp": '#include "high/b.h"\n',
                                   "other/CMakeLists.txt": "",
                                   "other/x.cpp": '#include "low/a.h"\n'})
        self.assertNotEqual(code, 0)
        self.assertIn("low/d.cpp lies in no layer", message)
        self.assertIn("other/x.cpp lies in no layer", message)


if __name__ == "__main__":
    unittest.main()
