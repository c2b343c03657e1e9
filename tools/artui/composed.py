"""Review pictures written after a build: contact sheets and composed screens."""
import os

import review


def write_all(hd_dir, out_dir, sheet_names):
    for name in sheet_names:
        review.contact_sheet(hd_dir, name, os.path.join(out_dir, "sheet_%s.png" % name))
