#!/usr/bin/env python3
"""Packaging helpers for the Windows build: the portable zip, the installer's
file lists and the icon."""
import argparse
import os
import sys
import zipfile
from pathlib import Path


def walk(root: Path):
    """Folders and files under root, sorted, folders before their content."""
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        here = Path(dirpath)
        yield here, sorted(filenames)


def make_zip(args):
    # zipfile marks a name UTF-8 (flag bit 11) whenever it is not ASCII, which
    # is what Windows' own unzip needs to show Cyrillic names right.
    src = Path(args.src)
    top = args.top
    with zipfile.ZipFile(args.out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for here, files in walk(src):
            rel = here.relative_to(src)
            base = top if rel == Path(".") else f"{top}/{rel.as_posix()}"
            z.write(here, base + "/")
            for name in files:
                z.write(here / name, f"{base}/{name}")
    with zipfile.ZipFile(args.out) as z:
        for info in z.infolist():
            if not info.filename.isascii() and not info.flag_bits & 0x800:
                sys.exit(f"{info.filename}: not marked UTF-8")


def nsis_escape(s: str) -> str:
    return s.replace("$", "$$").replace('"', '$\\"')


def make_nsis_lists(args):
    # The uninstaller removes exactly what the installer put there, so nothing
    # a user keeps in or beside the folder goes with it.
    src = Path(args.src)
    install, remove_files, remove_dirs = [], [], []
    for here, files in walk(src):
        rel = here.relative_to(src)
        win = "" if rel == Path(".") else "\\" + nsis_escape(str(rel).replace("/", "\\"))
        install.append(f'SetOutPath "$INSTDIR{win}"')
        for name in files:
            install.append(f'File "{nsis_escape(str(here / name))}"')
            remove_files.append(f'Delete "$INSTDIR{win}\\{nsis_escape(name)}"')
        if win:
            remove_dirs.append(f'RMDir "$INSTDIR{win}"')
    install.append('SetOutPath "$INSTDIR"')
    remove = remove_files + list(reversed(remove_dirs))
    for path, lines in ((args.install, install), (args.uninstall, remove)):
        Path(path).write_text("\ufeff" + "\n".join(lines) + "\n", encoding="utf-8")


def make_ico(args):
    from PIL import Image
    image = Image.open(args.png).convert("RGBA")
    sizes = [(s, s) for s in (16, 24, 32, 48, 64, 128, 256) if s <= max(image.size)]
    image.save(args.out, format="ICO", sizes=sizes)


def find_artifact(args):
    import json
    reply = Path(args.build) / ".cmake/api/v1/reply"
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    model = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    for target in model["configurations"][0]["targets"]:
        if target["name"] == args.target:
            info = json.loads((reply / target["jsonFile"]).read_text())
            print(Path(model["paths"]["build"]) / info["artifacts"][0]["path"])
            return
    sys.exit(f"no target {args.target} in {args.build}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(required=True)
    p = sub.add_parser("zip", help="a folder into a zip, under a top folder")
    p.add_argument("src"), p.add_argument("out"), p.add_argument("--top", required=True)
    p.set_defaults(run=make_zip)
    p = sub.add_parser("nsis-lists", help="File and Delete lines for a folder")
    p.add_argument("src"), p.add_argument("install"), p.add_argument("uninstall")
    p.set_defaults(run=make_nsis_lists)
    p = sub.add_parser("ico", help="a Windows icon from a PNG")
    p.add_argument("png"), p.add_argument("out")
    p.set_defaults(run=make_ico)
    p = sub.add_parser("artifact", help="the file a CMake target builds")
    p.add_argument("build"), p.add_argument("target")
    p.set_defaults(run=find_artifact)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
