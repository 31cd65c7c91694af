#!/usr/bin/env python3
"""Validates the program's JSON output against the schema the package ships.

usage: schema_check.py SCHEMA FILE [--lines]
--lines: FILE holds one JSON document a line (watch, diff, the command log).
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("schema_check: needs python3-jsonschema (scripts/setup.sh --test)")


def main():
    schema_path, data_path = sys.argv[1], sys.argv[2]
    lines = "--lines" in sys.argv[3:]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    with open(data_path, encoding="utf-8") as f:
        text = f.read()
    documents = [json.loads(line) for line in text.splitlines()] if lines else [json.loads(text)]
    if not documents:
        sys.exit(f"schema_check: {data_path} holds nothing to check")
    for n, doc in enumerate(documents, 1):
        errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.path))
        for e in errors:
            print(f"{data_path}:{n}: {'/'.join(map(str, e.path))}: {e.message}", file=sys.stderr)
        if errors:
            sys.exit(1)
    print(f"ok: {data_path}: {len(documents)} document(s) match {schema_path}")


main()
