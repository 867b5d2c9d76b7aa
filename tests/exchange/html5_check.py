#!/usr/bin/python3
"""Parses every .html file below ROOT as HTML5 (html5lib, strict: any parse error fails) and
checks that every link and picture leads to a file inside ROOT. Prints JSON: {"errors": [...],
"texts": {page: text of its main part, or of the whole body}}."""
import json
import os
import sys
import urllib.parse

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"


def text_of(element):
    return "".join(element.itertext())


def main(root):
    root = os.path.realpath(root)
    errors, texts = [], {}
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith(".html"):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, "rb") as f:
                data = f.read()
            parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
            try:
                tree = parser.parse(data, transport_encoding="utf-8")
            except Exception as e:  # html5lib.html5parser.ParseError
                errors.append("%s: %s" % (rel, e))
                continue
            for element in tree.iter():
                for attr in ("href", "src"):
                    target = element.get(attr)
                    if target is None:
                        continue
                    target = urllib.parse.unquote(target.split("#")[0])
                    resolved = os.path.realpath(os.path.join(folder, target))
                    if not resolved.startswith(root + os.sep) or not os.path.isfile(resolved):
                        errors.append("%s: %s leads to %s" % (rel, attr, target))
            main_part = tree.find(".//%smain" % NS)
            if main_part is None:
                main_part = tree.find(".//%sbody" % NS)
            texts[rel] = text_of(main_part)
    print(json.dumps({"errors": errors, "texts": texts}, ensure_ascii=False))


main(sys.argv[1])
