#!/usr/bin/env python3
"""PascalCase functions declared in the given folders -> camelCase everywhere."""
import os, re, sys, subprocess
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
os.chdir(sys.argv[1])
stage_dirs = sys.argv[2].split(',')
DRY = '--dry' in sys.argv
SRC_DIRS = ['engine','plugin','toolkit','editor','host','tools','bench','tests']
srcs = [f for f in subprocess.check_output(['git','ls-files'] + SRC_DIRS, text=True).split() if f.endswith(('.h','.cpp'))]
text = {f: open(f).read() for f in srcs}
def in_stage(f): return any(f.startswith(d + '/') for d in stage_dirs)
from source_text import segments, code_only
code = {f: code_only(text[f]) for f in srcs}
types = set()
enumerators = set()
for f in srcs:
    for m in re.finditer(r'\b(?:class|struct|union|enum(?:\s+class)?|namespace)\s+(?:alignas\([^)]*\)\s+)?(\w+)|\busing\s+(\w+)\s*=|#define\s+(\w+)', code[f]):
        types.add(m.group(1) or m.group(2) or m.group(3))
    for m in re.finditer(r'\benum\b[^{;]*\{([^}]*)\}', code[f]):
        for e in re.findall(r'\b([A-Za-z_]\w*)\b\s*(?:=[^,]*)?,?', m.group(1)): enumerators.add(e)
for f in srcs:
    for m in re.finditer(r'template\s*<([^<>]*(?:<[^<>]*>[^<>]*)*)>', code[f]):
        for t in re.findall(r'(?:typename|class|auto|\w+)\s*(?:\.\.\.)?\s*([A-Z]\w*)\s*(?:=|,|$)', m.group(1)):
            enumerators.add(t)
EXTERNAL = {'Values','ValuesIn','Combine','Range','Bool','InitGoogleTest','DoNotOptimize','ClobberMemory','KeySym','SetUp','TearDown','TestBody','SetUpTestSuite','TearDownTestSuite','GetParam','SetUpTestCase','TearDownTestCase'}
DECL = re.compile(r'^[ \t]*(?:(?:virtual|static|inline|constexpr|explicit|friend|\[\[\w+\]\]|template\s*<[^>]*>)\s+)*'
                  r'(?:const\s+)?[\w:<>,]+(?:\s*[\*&]+)?\s+[\*&]*(?:\w+::)*([A-Z]\w*)\s*\(', re.M)
names = set()
for f in srcs:
    if not in_stage(f): continue
    for m in DECL.finditer(code[f]):
        n = m.group(1)
        if n in types or n in EXTERNAL or not re.search('[a-z]', n) or re.match(r'^(C?(Mox|Sorl|M4417|QVA)|GetSorl|X[A-Z])', n): continue
        names.add(n)
# also out-of-line definitions Class::Name( in stage .cpp files
for f in srcs:
    if not in_stage(f) or not f.endswith('.cpp'): continue
    for m in re.finditer(r'^[\w:<>\*& ,]*?\b\w+::([A-Z]\w*)\s*\(', code[f], re.M):
        n = m.group(1)
        if n in types or n in EXTERNAL or not re.search('[a-z]', n) or re.match(r'^(C?(Mox|Sorl|M4417|QVA)|GetSorl|X[A-Z])', n): continue
        names.add(n)
KEYWORDS = {'main':'mainPanel','for':'make','free':'freeSlots','delete':'remove','new':'create','default':'defaults','this':'self','union':'unite','do':'perform','switch':'toggle','case':'caseOf','operator':'op','register':'registerIt','signed':'isSigned','float':'floating','int':'integer','auto':'automatic','export':'exportTo','not':'negate','and':'conjoin','or':'disjoin','xor':'exclusive','try':'attempt','goto':'goTo','sizeof':'sizeOf','return':'returnTo','continue':'proceed','break':'breakOff','explicit':'explicitly','mutable':'isMutable','volatile':'isVolatile','inline':'inlined','using':'usingIt','typename':'typeName','template':'templateOf','namespace':'nameSpace','class':'classOf','struct':'structure','enum':'enumeration','const':'constant','static':'statical','virtual':'virtually','public':'isPublic','private':'isPrivate','protected':'isProtected','friend':'befriend','true':'isTrue','false':'isFalse','bool':'boolean','char':'character','void':'nothing','long':'isLong','short':'isShort','double':'doubled','unsigned':'isUnsigned','extern':'external','catch':'caught','throw':'raise','if':'when','else':'otherwise','while':'during','alignas':'alignAs','abs':'absolute','exp':'exponential','log':'logMessage','printf':'print','exit':'leave','close':'close','open':'open','read':'read','write':'write'}
def camel(n):
    c = n[0].lower() + n[1:]
    return KEYWORDS.get(c, c)
plain = [n for n in names if n not in enumerators]
calls = [n for n in names if n in enumerators]
pat = re.compile(r'(?<![\w])(' + '|'.join(sorted(plain, key=len, reverse=True)) + r')\b') if plain else re.compile(r'(?!x)x')
# names that are also enumerators: only where they are calls, member accesses or member pointers
cpat = re.compile(r'(?<![\w])(' + '|'.join(sorted(calls, key=len, reverse=True)) + r')(?=\s*\()') if calls else re.compile(r'(?!x)x')
cpat2 = re.compile(r'(?:(?<=\.)|(?<=->))(' + '|'.join(sorted(calls, key=len, reverse=True)) + r')\b') if calls else re.compile(r'(?!x)x')
cpat3 = re.compile(r'(&(?:\w+::)+)(' + '|'.join(sorted(calls, key=len, reverse=True)) + r')\b') if calls else re.compile(r'(?!x)x')
print(len(names), 'names')
if DRY:
    print(' '.join(sorted(names))); print('CALL-ONLY:', ' '.join(sorted(calls))); sys.exit(0)
for f in srcs:
    out = []
    for kind, t in segments(text[f]):
        if kind == 'code':
            t = pat.sub(lambda m: camel(m.group(1)), t)
            t = cpat.sub(lambda m: camel(m.group(1)), t)
            t = cpat2.sub(lambda m: camel(m.group(1)), t)
            t = cpat3.sub(lambda m: m.group(1) + camel(m.group(2)), t)
        elif kind == 'comment':
            # compound names in comments, and any name written as a call
            t = pat.sub(lambda m: camel(m.group(1)) if (sum(c.isupper() for c in m.group(1)) > 1) else m.group(1), t)
            t = re.sub(r'\b(' + '|'.join(names) + r')(?=\()', lambda m: camel(m.group(1)), t)
        out.append(t)
    s = ''.join(out)
    if s != text[f]: open(f, 'w').write(s)
