"""The C++ sources of the tree split into code, comments and string literals."""
import re

_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"\((?:.|\n)*?\)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def segments(s):
    """(kind, text) pieces in order; kind is 'code', 'comment' or 'string'."""
    pos = 0
    for m in _TOKEN.finditer(s):
        if m.start() > pos:
            yield ('code', s[pos:m.start()])
        t = m.group(0)
        yield ('comment' if t.startswith('/') else 'string', t)
        pos = m.end()
    if pos < len(s):
        yield ('code', s[pos:])


def code_only(s):
    return ''.join(t for k, t in segments(s) if k == 'code')
