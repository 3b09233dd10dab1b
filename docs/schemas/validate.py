#!/usr/bin/python3
"""Validates the tools' JSON against a schema of this folder.

    validate.py SCHEMA [--lines] [--cwd DIR] -- COMMAND [ARG...]

runs COMMAND, and checks its standard output as one JSON document or, with
--lines, as one document per line. Exits 1 on any document that does not
match (or none at all), printing where and why.
"""
import json
import subprocess
import sys

import jsonschema


def check(schema_path, text, lines):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    docs = [l for l in text.splitlines() if l.strip()] if lines else [text]
    failures = 0
    for n, doc in enumerate(docs, 1):
        try:
            value = json.loads(doc)
        except json.JSONDecodeError as e:
            print(f"document {n}: not JSON: {e}")
            failures += 1
            continue
        for error in validator.iter_errors(value):
            print(f"document {n}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
            failures += 1
    return len(docs), failures


def main(argv):
    if "--" not in argv or len(argv) < 4:
        sys.exit(__doc__)
    split = argv.index("--")
    options, command = argv[1:split], argv[split + 1:]
    schema, lines, cwd = options[0], "--lines" in options, None
    if "--cwd" in options:
        cwd = options[options.index("--cwd") + 1]
    run = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if run.returncode not in (0, 1, 2):  # 2: a file could not be read, and says so in the output
        print(f"{command}: exit {run.returncode}: {run.stderr.decode(errors='replace')}")
        return 1
    count, failures = check(schema, run.stdout.decode("utf-8"), lines)
    print(f"{count} document(s), {failures} error(s) against {schema}")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
