#!/usr/bin/env python3
"""Stage rename: prefixed names of the given folders -> plain names in namespaces."""
import os, re, sys, subprocess
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
os.chdir(sys.argv[1])
stage_dirs = sys.argv[2].split(',')
DRY = '--dry' in sys.argv

SRC_DIRS = ['engine','plugin','toolkit','editor','host','tools','bench','tests']
files = subprocess.check_output(['git','ls-files'] + SRC_DIRS, text=True).split()
srcs = [f for f in files if f.endswith(('.h','.cpp'))]
cmakes = [f for f in subprocess.check_output(['git','ls-files'], text=True).split() if f.endswith(('CMakeLists.txt','.cmake'))]
text = {f: open(f).read() for f in srcs}

def in_stage(f): return any(f == d or f.startswith(d + '/') for d in stage_dirs)

def folder_ns(f):
    rules = [('toolkit/platform/x11','toolkit::x11'),('toolkit/platform/headless','toolkit::headless'),
             ('toolkit/platform/posix','toolkit::posix'),('toolkit','toolkit'),('engine','engine'),
             ('editor','editor'),('plugin/records',''),('plugin/framework','plugin'),('plugin/instrument','plugin'),
             ('plugin/vst', None),('host','host')]
    for p, ns in rules:
        if f.startswith(p + '/'): return ns
    return None

manual = {}
for line in open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'names.tsv')):
    if line.startswith('#') or not line.strip(): continue
    old, new, ns = line.rstrip('\n').split('\t')
    manual[old] = new

PREFIX = re.compile(r'\b(k?(?:Img)?C?(?:Mox|Sorl|M4417|QVA)[A-Z0-9]\w*|Get(?:Sorl)\w*)\b')
TYPE_DECL = re.compile(r'\b(?:class|struct|union|enum(?:\s+class)?)\s+(?:alignas\([^)]*\)\s+)?(\w+)\s*(?:final\s*)?[:{]|\busing\s+(\w+)\s*=|\benum\s+(\w+)\s*:')

from source_text import segments, code_only

def strip_prefix(x):
    m = re.match(r'^(k?)(Img)?C?(Mox|Sorl|M4417|QVA)(\w+)$', x)
    if m: return m.group(1) + (m.group(2) or '') + m.group(4)
    m = re.match(r'^Get(?:Sorl)(\w+)$', x)
    return 'Get' + m.group(1)

# Types declared in stage files, with their home file.
types = {}
for f in srcs:
    if not in_stage(f): continue
    for m in TYPE_DECL.finditer(code_only(text[f])):
        n = m.group(1) or m.group(2) or m.group(3)
        if n and PREFIX.fullmatch(n) and n not in types: types[n] = f
# Types declared outside the stage move with their own subsystem, not this one.
foreign = set()
for f in srcs:
    if in_stage(f): continue
    for m in TYPE_DECL.finditer(code_only(text[f])):
        n = m.group(1) or m.group(2) or m.group(3)
        if n and PREFIX.fullmatch(n) and n not in types: foreign.add(n)
# Prefixed identifiers used in stage files.
used = {}
for f in sorted(srcs, key=lambda f: (not f.endswith('.h'), f)):
    if not in_stage(f): continue
    for n in PREFIX.findall(code_only(text[f])):
        if n not in foreign: used.setdefault(n, f)
class_stems = {}  # old stem without C -> new name, for test names and file stems
for old, new in manual.items():
    class_stems[old[1:] if old.startswith('C') else old] = new
for n in types:
    if n.startswith('C') and n not in manual:
        class_stems[n[1:]] = strip_prefix(n)

def new_name(n):
    if n in manual: return manual[n]
    if n in types: return strip_prefix(n)
    # a former class stem, maybe with a suffix (test names)
    for stem in sorted(class_stems, key=len, reverse=True):
        if n.startswith(stem) and (n == stem or n[len(stem)].isupper()):
            return class_stems[stem] + n[len(stem):]
    b = strip_prefix(n)
    if b.startswith('k') and len(b) > 1 and b[1].isupper(): return b
    return b[0].lower() + b[1:]

# Existing namespace of a file (first sorrel namespace opened), if any.
NS_OPEN = re.compile(r'^namespace\s+(sorrel(?:::\w+)*)\s*\{[ \t]*(?://.*)?$', re.M)
def existing_ns(f):
    m = NS_OPEN.search(text[f])
    return m.group(1)[len('sorrel'):].lstrip(':') if m else None

rename = {}   # old -> (new, ns or None for global/unknown)
for n, f in used.items():
    if n in rename: continue
    home = types.get(n, f)
    ns = existing_ns(home)
    if ns is None: ns = folder_ns(home)
    is_type = n in types
    rename[n] = (new_name(n), ns, is_type)

# Namespace-scope constants, enumerators and free functions of stage headers keep their
# names but move into the namespace: qualify their uses outside the stage.
scoped = {}
for f in srcs:
    if not (in_stage(f) and f.endswith('.h')) or existing_ns(f) is not None: continue
    ns = folder_ns(f)
    if ns is None: continue
    c = code_only(text[f])
    for m in re.finditer(r'^enum\s+(?!class)\w*\s*(?::\s*[\w:]+)?\s*\{([^}]*)\}', c, re.M):
        for e in re.findall(r'\b([A-Za-z_]\w*)\b\s*(?:=[^,]*)?,?', m.group(1)): scoped[e] = ns
    for m in re.finditer(r'^(?:inline\s+)?constexpr\s+[\w:<>, ]+?\s+(k[A-Z]\w*)\b', c, re.M): scoped[m.group(1)] = ns
    for m in re.finditer(r'^(?:inline\s+|static\s+)*(?:const\s+)?[\w:<>]+[\s\*&]+([a-z]\w*)\s*\(', c, re.M):
        if m.group(1) not in ('operator',): scoped[m.group(1)] = ns
for n in list(scoped):
    if PREFIX.fullmatch(n): del scoped[n]
print('scoped names:', len(scoped))

# Names of new types per namespace (for collision-aware qualification).
by_ns = {}
for n, (new, ns, is_type) in rename.items():
    by_ns.setdefault(ns, set()).add(new)

def qualify(new, ns, ctx):
    """How to write new (in ns) from namespace context ctx (None = global)."""
    if ns is None: return new
    full = ('sorrel::' + ns) if ns else 'sorrel'
    if ctx is None: return full + '::' + new
    if ctx == ns: return new
    # ctx nested inside ns, and no same-named type in between
    if ns == '' or ctx.startswith(ns + '::'):
        inner = ctx
        clash = False
        while inner != ns and inner:
            if new in by_ns.get(inner, ()): clash = True
            inner = inner.rsplit('::', 1)[0] if '::' in inner else ''
        if not clash: return new
    return (ns + '::' + new) if ns else ('sorrel::' + new)

ENTRY = re.compile(r'\bmain\s*\(|VSTPluginMain|extern\s+"C"|LLVMFuzzerTestOneInput')
XLIB_TYPES = ['Window','Cursor','KeyCode','Font','Pixmap','Display','Region','Screen','Visual','Atom','Time','Drawable','Colormap','KeySym','Status','GC']

def wrap(f, s, ns):
    lines = s.split('\n')
    i = 0; fwd_out = []; fwd_in = []; keep = []
    # header part
    head_re = re.compile(r'^\s*$|^\s*//|^#pragma|^#include|^(class|struct)\s+\w+;\s*$|^namespace\s+[\w:]+\s*\{.*\}\s*$|^template\s*<[^>]*>\s*(class|struct)\s+\w+;\s*$')
    while i < len(lines) and head_re.match(lines[i]): i += 1
    if any(l.startswith('#include') for l in lines[i:]):
        print('SKIP-WRAP (late include)', f); return s, False
    head = lines[:i]; body = lines[i:]
    out_head = []
    for l in head:
        m = re.match(r'^(class|struct)\s+(\w+);\s*$', l)
        if m:
            n = m.group(2)
            if n in rename and rename[n][1] == ns:
                fwd_in.append(l)
                continue
            if n in rename and rename[n][1] is not None:
                nn, nns, _ = rename[n]
                full = 'sorrel::' + nns if nns else 'sorrel'
                out_head.append('namespace %s { %s %s; }' % (full, m.group(1), nn))
                continue
        out_head.append(l)
    while out_head and out_head[-1].strip() == '': out_head.pop()
    while body and body[-1].strip() == '': body.pop()
    full = 'sorrel::' + ns if ns else 'sorrel'
    res = out_head + ['', 'namespace %s {' % full, '']
    if fwd_in: res += fwd_in + ['']
    res += body + ['', '} // namespace %s' % full, '']
    return '\n'.join(res), True

def ns_contexts(s):
    """Yield (start, end, ctx) line ranges by namespace context."""
    ctx_at = []
    stack = []
    pos = 0
    for line in s.split('\n'):
        m = re.match(r'^\s*namespace\s*([\w:]*)\s*\{\s*(//.*)?$', line)
        ctx = None
        named = [x for x in stack if x]
        if named and named[0].startswith('sorrel'):
            ctx = '::'.join(named)[len('sorrel'):].lstrip(':')
        ctx_at.append((pos, pos + len(line) + 1, ctx))
        if m: stack.append(m.group(1))
        elif re.match(r'^\s*\}\s*//\s*namespace', line) and stack: stack.pop()
        pos += len(line) + 1
    return ctx_at

def replace_in(s, f):
    ctxs = ns_contexts(s)
    out = []; pos = 0; ci = 0
    for kind, t in segments(s):
        if kind == 'string':
            out.append(t); pos += len(t); continue
        def rep(m):
            n = m.group(1)
            if n not in rename: return m.group(0)
            new, ns, _ = rename[n]
            if kind == 'comment': return new
            p = pos + m.start()
            nonlocal ci
            while ci + 1 < len(ctxs) and ctxs[ci][1] <= p: ci += 1
            before = t[max(0, m.start()-2):m.start()]
            if before == '::':
                return new   # qualified already
            return qualify(new, ns, ctxs[ci][2])
        t2 = PREFIX.sub(rep, t)
        if kind == 'code' and scoped_re is not None and not in_stage(f):
            ctx_here = [c[2] for c in ctxs if c[0] <= pos][-1] if ctxs else None
            def rep2(m):
                return qualify(m.group(1), scoped[m.group(1)], ctx_here)
            t2 = scoped_re.sub(rep2, t2)
        out.append(t2); pos += len(t)
    return ''.join(out)
scoped_re = re.compile(r'(?<![\w:.>])(?<!-)(' + '|'.join(sorted(scoped, key=len, reverse=True)) + r')\b(?!\s*::)') if scoped else None

changed = {}
for f in srcs:
    s = text[f]
    if in_stage(f) and f.startswith('toolkit/platform/x11/'):
        # Xlib's own types keep their global names once toolkit types share them
        s2 = []
        for kind, t in segments(s):
            if kind == 'code':
                t = re.sub(r'(?<![\w:.>])(' + '|'.join(XLIB_TYPES) + r')\b(?!\s*\()', r'::\1', t)
            s2.append(t)
        s = ''.join(s2)
    if in_stage(f) and existing_ns(f) is None and not ENTRY.search(code_only(s)):
        ns = folder_ns(f)
        if ns is not None:
            # rename forward decls later through wrap, so wrap first with old names
            s, ok = wrap(f, s, ns)
    if not (in_stage(f) and existing_ns(f) is None and not ENTRY.search(code_only(s))):
        # forward declarations of renamed types elsewhere take their namespace
        ctxs = ns_contexts(s)
        lines = s.split('\n'); pos = 0; out = []
        for i, l in enumerate(lines):
            m = re.match(r'^(\s*)(class|struct)\s+(\w+);\s*$', l)
            if m and m.group(3) in rename and rename[m.group(3)][1] is not None:
                ctx = ns_contexts(s)[i][2]
                nn, nns, _ = rename[m.group(3)]
                full = 'sorrel::' + nns if nns else 'sorrel'
                if ctx is None:
                    l = '%snamespace %s { %s %s; }' % (m.group(1), full, m.group(2), nn)
                elif ctx == nns:
                    l = '%s%s %s;' % (m.group(1), m.group(2), nn)
                else:
                    print('FORWARD inside namespace, dropped:', f, l); continue
            out.append(l)
        s = '\n'.join(out)
    s = replace_in(s, f)
    if s != text[f]: changed[f] = s

# file renames
stage_stems = {}
# A class's stem wins over another name with the same stem (CSorlKeyAssign's file holds the
# class, not the enum SorlKeyAssign).
for old, (nn, ns, is_type) in sorted(rename.items(), key=lambda item: item[0].startswith('C')):
    stage_stems[old[1:] if old.startswith('C') and is_type else old] = nn
moves = {}
for f in srcs:
    d, b = os.path.split(f)
    stem, ext = os.path.splitext(b)
    cand = None
    for o in sorted(stage_stems, key=len, reverse=True):
        if stem.startswith(o) and (stem == o or stem[len(o)].isupper()):
            cand = stage_stems[o] + stem[len(o):]; break
    if cand is None and in_stage(f):
        m = re.match(r'^(Mox|Sorl|M4417|QVA)([A-Z0-9]\w*)$', stem)
        if m: cand = m.group(2)
    if cand:
        cand = cand[0].upper() + cand[1:]
        if cand != stem: moves[f] = os.path.join(d, cand + ext)
# collisions
targets = {}
for a, b in moves.items():
    if b in targets or (os.path.exists(b) and b not in moves): print('FILE CLASH', a, b, targets.get(b))
    targets[b] = a

for f, s in changed.items(): text[f] = s
inc = re.compile(r'(#include\s+")([^"]+)(")')
for f in srcs:
    s = text[f]
    n = inc.sub(lambda m: m.group(1) + moves.get(m.group(2), m.group(2)) + m.group(3), s)
    if n != s: text[f] = n; changed[f] = n
cm = {}
for c in cmakes:
    s = open(c).read(); n = s
    for a, b in moves.items():
        n = re.sub(r'(?<![\w])' + re.escape(os.path.basename(a)) + r'\b', os.path.basename(b), n)
        n = n.replace(a, b)
    if n != s: cm[c] = n

print('renames:', len(rename), 'files changed:', len(changed), 'moves:', len(moves))
if DRY:
    for n, v in sorted(rename.items()): print(n, '->', v)
    for a, b in sorted(moves.items()): print(a, '=>', b)
    sys.exit(0)
for f in changed: open(f, 'w').write(text[f])
for c, s in cm.items(): open(c, 'w').write(s)
for a, b in moves.items(): subprocess.check_call(['git', 'mv', a, b])
