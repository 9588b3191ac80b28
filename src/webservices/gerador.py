#!/usr/bin/env python3
"""Writes the C++ of the web-service contracts from Contratos.txt.

    python3 src/webservices/gerador.py          (from anywhere; writes the three *Gerado* files beside it)
    python3 src/webservices/gerador.py --check  (writes nothing; fails naming the files that differ)

Contratos.txt describes the contracts as data; this script turns it into the data classes
(ContratosGerados.h), the per-module class names (ModulosGerados.h) and the descriptors and
registration tables that the load runs through (RegistroGerado.cpp)."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = HERE

SIMPLE = {
    'string': 'std::string', 'WideString': 'std::string', 'Integer': 'std::int32_t', 'Int64': 'std::int64_t',
    'SmallInt': 'std::int16_t', 'Byte': 'std::uint8_t', 'Double': 'double', 'Boolean': 'bool',
    'Variant': '::soap::Variant',
}
SIMPLE_INIT = {'Integer': ' = 0', 'Int64': ' = 0', 'SmallInt': ' = 0', 'Byte': ' = 0', 'Double': ' = 0',
               'Boolean': ' = false'}
OBJECT = {'dateTime': '::soap::TXSDateTime', 'decimal': '::soap::TXSDecimal'}
FLAGS = {'opt': 1, 'unb': 2, 'nil': 4, 'unq': 8, 'attr': 16, 'text': 32, 'any': 64, 'ref': 128}
KEYWORDS = set('''alignas alignof and and_eq asm auto bitand bitor bool break case catch char class compl concept
const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do
double dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable
namespace new noexcept not not_eq nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
NULL EOF TRUE FALSE'''.split())
SVC_LETTER = {'L': 'WSCargas', 'N': 'WSNFe', 'C': 'WSCTe', 'M': 'WSMDFe'}


def fail(msg):
    sys.exit('gerador: ' + msg)


def kv(tokens):
    d, rest = {}, []
    for t in tokens:
        if '=' in t and not t.startswith('['):
            k, v = t.split('=', 1)
            d[k] = v
        else:
            rest.append(t)
    return d, rest


class Member:
    def __init__(self, toks):
        self.name = toks[0]
        t = toks[1]
        self.array = t.startswith('array:')
        self.type = t[len('array:'):] if self.array else t
        d, fl = kv(toks[2:])
        self.flags = fl
        for f in fl:
            if f not in FLAGS:
                fail('unknown flag %s of %s' % (f, self.name))
        self.item = d.get('item')
        self.options = sum(FLAGS[f] for f in fl)
        self.opt = 'opt' in fl


class Klass:
    def __init__(self, name, xml, ns, family):
        self.name, self.xml, self.ns, self.family = name, xml, ns, family
        self.members = []


def read(path):
    enums, contracts, arrays = {}, {}, []
    modules = []
    cur_mod = cur_itf = cur_op = cur_cls = None
    for n, raw in enumerate(open(path, encoding='utf-8'), 1):
        line = raw.split('#', 1)[0] if raw.lstrip().startswith('#') else raw
        toks = line.split()
        if not toks:
            continue
        kind, args = toks[0], toks[1:]
        d, rest = kv(args[1:])
        if kind == 'cargo-enum':
            cur_cls = enums[args[0]] = dict(name=args[0], seg=d['seg'], services=d['services'], xml=d.get('xml', args[0]),
                                            names=dict(x.split(':') for x in d['names'].split(',')) if 'names' in d else {},
                                            values=[])
        elif kind == 'values':
            cur_cls['values'] = args
        elif kind == 'cargo-contract':
            cur_cls = Klass(args[0], d['xml'], d['seg'], 'cargo')
            cur_cls.services = d['services']
            contracts[args[0]] = cur_cls
        elif kind == 'cargo-array':
            arrays.append(dict(name=args[0], xml=d['xml'], seg=d['seg'], of=d['of'], services=d['services']))
        elif kind in ('module', 'cargo-module'):
            cur_mod = dict(name=args[0], cargo=kind == 'cargo-module', service=d.get('service'), interfaces=[],
                           types=[], renames={}, arenames={})
            modules.append(cur_mod)
        elif kind == 'interface':
            cur_itf = dict(name=args[0], guid=d['guid'], ns=d['ns'], enc=d.get('enc', ''), action=d.get('action', ''),
                           document='document' in rest, ops=[], methodinfo=[], paraminfo=[])
            cur_mod['interfaces'].append(cur_itf)
        elif kind == 'op':
            cur_op = dict(name=args[0], result=None if args[1] == '-' else args[1], params=[])
            cur_itf['ops'].append(cur_op)
        elif kind == 'param':
            dd, fl = kv(args[3:])
            cur_op['params'].append(dict(mode=args[0], name=args[1], type=args[2], item=dd.get('item'), nil='nil' in fl))
        elif kind == 'methodinfo':
            cur_itf['methodinfo'].append((args[0], d['return'], int(d['options'])))
        elif kind == 'paraminfo':
            dd, _ = kv(args[2:])
            cur_itf['paraminfo'].append((args[0], args[1], dd['ns'], int(dd['options'])))
        elif kind == 'rename-class':
            cur_mod['renames'][args[0]] = (d['type'], d['element'])
        elif kind == 'rename-array':
            cur_mod['arenames'][args[0]] = args[1]
        elif kind == 'class':
            cur_cls = Klass(args[0], d.get('xml'), d['ns'], cur_mod['name'])
            cur_mod['types'].append(('class', cur_cls))
        elif kind == 'element':
            cur_mod['types'].append(('element', dict(name=args[0], of=d['of'], ns=d['ns'])))
        elif kind == 'array':
            cur_mod['types'].append(('array', dict(name=args[0], xml=d.get('xml'), ns=d['ns'], of=d['of'])))
        elif kind == 'alias':
            cur_mod['types'].append(('alias', dict(name=args[0], ns=d['ns'], of=d['of'])))
        elif kind == 'm':
            cur_cls.members.append(Member(args))
        else:
            fail('%s:%d: unknown line %r' % (path, n, kind))
    return enums, contracts, arrays, modules


def seg_ns(seg):
    return seg if seg.startswith('{') else '{DC}' + seg


def cident(name):
    return name + '_' if name in KEYWORDS else name


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


class Gen:
    def __init__(self, enums, contracts, arrays, modules):
        self.enums, self.contracts, self.arrays, self.modules = enums, contracts, arrays, modules
        self.array_by_name = {a['name']: a for a in arrays}
        self.classes = {}  # (family, name) -> Klass

    # ----- C++ types of members
    def qual(self, family, name):
        return '::ws::%s::%s' % (family, name)

    def member_type(self, family, m):
        fam = 'cargo' if family == 'cargo' else family
        t = m.type
        if t in SIMPLE:
            base, kind = SIMPLE[t], 'simple'
        elif t in OBJECT:
            base, kind = OBJECT[t], 'object'
        elif t == 'IXMLDocument':
            return '::soap::XMLDocumentRef', 'ref'
        elif fam == 'cargo' and t in self.enums:
            base, kind = self.qual('cargo', t), 'enum'
        elif (fam, t) in self.classes:
            base, kind = self.qual(fam, t), 'object'
        else:
            fail('unknown member type %s of %s' % (t, m.name))
        if m.array:
            if kind == 'object':
                return '::soap::ObjectArray<%s>' % base, 'objarray'
            return 'std::vector<%s>' % base, 'array'
        if kind == 'object':
            return '::soap::Owned<%s>' % base, 'owned'
        return base, kind

    def write_class(self, o, k, parent=None):
        cname = k.name
        if parent:
            o.append('class %s : public %s\n{\n};\n' % (cname, parent))
            return
        names = set()
        pub, priv, owning_arrays, owning_objects = [], [], [], []
        for m in k.members:
            ctype, kind = self.member_type(k.family, m)
            mn = cident(m.name)
            if mn == cname:
                mn += '_'
            init = ''
            if kind == 'simple':
                init = SIMPLE_INIT.get(m.type, '')
            elif kind == 'enum':
                init = '{}'
            field = mn if not m.opt else 'F' + m.name
            for nm in ([mn] if not m.opt else [mn, 'Set' + m.name, m.name + '_Specified', field, field + '_Specified']):
                if nm in names:
                    fail('name %s twice in %s' % (nm, cname))
                names.add(nm)
            if kind == 'objarray':
                owning_arrays.append(field)
            elif kind == 'owned':
                owning_objects.append(field)
            if m.opt:
                movable = kind in ('owned', 'objarray', 'array', 'simple') and (kind != 'simple' or ctype in (
                    'std::string', '::soap::Variant'))
                pub.append('    const %s& %s() const { return %s; }' % (ctype, mn, field))
                if movable:
                    pub.append('    void Set%s(%s v)\n    {\n        %s = std::move(v);\n        %s_Specified = true;\n    }'
                               % (m.name, ctype, field, field))
                else:
                    pub.append('    void Set%s(%s v)\n    {\n        %s = v;\n        %s_Specified = true;\n    }'
                               % (m.name, ctype, field, field))
                pub.append('    bool %s_Specified() const { return %s_Specified; }' % (m.name, field))
                priv.append('    %s %s%s;' % (ctype, field, init))
                priv.append('    bool %s_Specified = false;' % field)
            else:
                pub.append('    %s %s%s;' % (ctype, mn, init))
        o.append('class %s : public ::soap::TRemotable\n{\npublic:' % cname)
        if owning_arrays or owning_objects:
            o.append('    ~%s() override { ::soap::destroyMembers(%s); }' % (cname, ', '.join(owning_arrays + owning_objects)))
        o.extend(pub)
        if priv:
            o.append('\nprivate:')
            o.extend(priv)
        o.append('};\n')

    def contracts_h(self):
        o = ['// Generated by src/webservices/gerador.py from Contratos.txt: edit those, not this file.',
             '// clang-format off',
             '#pragma once', '', '#include "platform/soap/Types.h"', '', '#include <cstdint>', '#include <string>',
             '#include <utility>', '#include <vector>', '']
        families = [('cargo', list(self.contracts.values()))]
        for mod in self.modules:
            ks = [t[1] for t in mod['types'] if t[0] == 'class']
            if ks:
                families.append((mod['name'], ks))
        for fam, ks in families:
            for k in ks:
                self.classes[(fam, k.name)] = k
        o.append('namespace ws::cargo {\n')
        for e in self.enums.values():
            o.append('enum class %s : std::uint8_t { %s };' % (e['name'], ', '.join(cident(v) for v in e['values'])))
        o.append('\n} // namespace ws::cargo\n')
        for fam, ks in families:
            o.append('namespace ws::%s {\n' % fam)
            for k in ks:
                o.append('class %s;' % k.name)
            o.append('')
            for k in ks:
                self.write_class(o, k)
            if fam != 'cargo':
                mod = next(m for m in self.modules if m['name'] == fam)
                for kind, t in mod['types']:
                    if kind == 'element':
                        self.write_class(o, Klass(t['name'], None, None, fam), parent=t['of'])
            o.append('} // namespace ws::%s\n' % fam)
        return '\n'.join(o) + '\n'

    # ----- per-module names of the cargo services
    def cargo_names(self, mod):
        sv = mod['service']
        res = []  # (kind, name, ext, ns, descriptor-parent-name, contract/array/enum)
        for c in self.contracts.values():
            if sv not in c.services:
                continue
            tname, ename = mod['renames'].get(c.name, (c.name, c.xml))
            res.append(('class', tname, c.xml if c.xml != tname else '', seg_ns(c.ns), None, c))
            for m in c.members:
                if m.item:
                    res.append(('prop', tname, m.name, '[ArrayItemName="%s"]' % m.item, None, c))
            res.append(('class', ename, c.xml if c.xml != ename else '', seg_ns(c.ns), tname, c))
        for a in self.arrays:
            if sv not in a['services']:
                continue
            n = mod['arenames'].get(a['name'], a['name'])
            res.append(('info', n, a['xml'] if a['xml'] != n else '', seg_ns(a['seg']), None, a))
        for e in self.enums.values():
            if sv not in e['services']:
                continue
            n = e['names'].get(sv, e['name'])
            res.append(('info', n, e['xml'] if e['xml'] != n else '', seg_ns(e['seg']), None, e))
        return res

    def cargo_type_ns(self, t):
        if t in self.enums:
            return 'enum', seg_ns(self.enums[t]['seg'])
        if t in self.contracts:
            return 'contract', seg_ns(self.contracts[t].ns)
        if t in self.array_by_name:
            return 'array', seg_ns(self.array_by_name[t]['seg'])
        return 'simple', None

    def cargo_infos(self, itf):
        mi, pi = [], []
        for op in itf['ops']:
            ret = op['name'] + 'Result'
            mi.append((op['name'], '[ReturnName="%s"]' % ret, 5))
            for p in op['params']:
                t = p['type']
                kind, ns = self.cargo_type_ns(t)
                if t == 'string':
                    pi.append((op['name'], p['name'], '', 4))
                elif t == 'Integer':
                    pass
                elif t in ('Boolean', 'decimal', 'dateTime'):
                    if p['nil']:
                        pi.append((op['name'], p['name'], '', 4))
                elif t == 'StreamBody':
                    pi.append((op['name'], p['name'], '[Namespace="%s"]' % ns, 0))
                elif kind == 'enum':
                    pi.append((op['name'], p['name'], '[Namespace="%s"]' % ns, 0))
                elif kind == 'contract':
                    pi.append((op['name'], p['name'], '[Namespace="%s"]' % ns, 4))
                elif kind == 'array':
                    if not p['item']:
                        fail('array parameter %s without item name' % p['name'])
                    pi.append((op['name'], p['name'], '[Namespace="%s", ArrayItemName="%s"]' % (ns, p['item']), 4))
                else:
                    fail('parameter type %s of %s' % (t, op['name']))
            pi.append((op['name'], ret, '[Namespace="{DC}SGT.WebService"]', 4))
        return mi, pi

    def registro_cpp(self):
        o = ['// Generated by src/webservices/gerador.py from Contratos.txt: edit those, not this file.',
             '// clang-format off',
             '#include "src/webservices/Tabelas.h"', '', 'namespace ws::gerado {', '',
             'namespace {', '', 'using K = ::soap::TypeKind;', 'using P = ::soap::ParamMode;', '']
        # the members each class declares, with their XML option flags: one table per cargo contract,
        # shared by the services that carry it, and one per class of the other services
        def member_table(ident, k):
            if not k.members:
                return None
            o.append('const ::soap::MemberInfo members_%s[] = {' % ident)
            line = ''
            for m in k.members:
                item = '{%s, %d},' % (c_string(m.name), m.options)
                if line and len(line) + 1 + len(item) > 116:
                    o.append(line)
                    line = ''
                line = (line + ' ' if line else '    ') + item
            o.append(line)
            o.append('};')
            return ('members_%s' % ident, len(k.members))

        cargo_members = {}
        for c in self.contracts.values():
            cargo_members[c.name] = member_table('cargo_' + c.name, c)
        o.append('')
        mods = []
        for mi, mod in enumerate(self.modules):
            M = mod['name']
            # descriptors
            types = []  # (name, kind, parentName, members)
            regs = []   # (op, a, s1, s2, s3, n)
            if mod['cargo']:
                entries = self.cargo_names(mod)
                for kind, name, ext, ns, parent, obj in entries:
                    if kind == 'class':
                        types.append((name, 'Class', parent, None if parent else cargo_members[obj.name]))
                    elif kind == 'info':
                        types.append((name, 'Enumeration' if isinstance(obj, dict) and 'values' in obj else 'Array', None,
                                      None))
            else:
                for kind, t in mod['types']:
                    if kind == 'class':
                        types.append((t.name, 'Class', None, member_table('%s_%s' % (M, t.name), t)))
                    elif kind == 'element':
                        types.append((t['name'], 'Class', t['of'], None))
                    elif kind == 'array':
                        types.append((t['name'], 'Array', None, None))
                    elif kind == 'alias':
                        types.append((t['name'], 'Alias', None, None))
            idx = {}
            for i, (n, k, p, _) in enumerate(types):
                if n in idx:
                    fail('type %s twice in %s' % (n, M))
                idx[n] = i
            o.append('const ::soap::TypeInfo types_%s[] = {' % M)
            for n, k, p, mt in types:
                o.append('    {%s, %s, K::%s, %s%s},' % (c_string(n), c_string(M), k,
                                                       '&types_%s[%d]' % (M, idx[p]) if p else 'nullptr',
                                                       ', %s, %d' % mt if mt else ''))
            if not types:
                o.append('    {"", %s, K::Simple, nullptr},' % c_string(M))
            o.append('};\n')
            # interfaces with their operation tables
            for ii, itf in enumerate(mod['interfaces']):
                I = '%s_%d' % (M, ii)
                for oi, op in enumerate(itf['ops']):
                    if op['params']:
                        o.append('const ::soap::ParamDecl params_%s_%d[] = {%s};' % (I, oi, ', '.join(
                            '{%s, P::%s, %s}' % (c_string(p['name']), {'in': 'In', 'in-out': 'InOut', 'out': 'Out'}[p['mode']],
                                                 c_string(p['type'])) for p in op['params'])))
                o.append('const ::soap::MethodDecl methods_%s[] = {' % I)
                for oi, op in enumerate(itf['ops']):
                    o.append('    {%s, %s, %d, %s},' % (c_string(op['name']), 'params_%s_%d' % (I, oi) if op['params'] else 'nullptr',
                                                       len(op['params']), c_string(op['result']) if op['result'] else 'nullptr'))
                o.append('};')
            o.append('const ::soap::InterfaceInfo interfaces_%s[] = {' % M)
            for ii, itf in enumerate(mod['interfaces']):
                o.append('    {%s, %s, %s, methods_%s_%d, %d},' % (c_string(itf['name']), c_string(M), c_string(itf['guid']),
                                                                  M, ii, len(itf['ops'])))
            o.append('};\n')
            # registrations
            for ii, itf in enumerate(mod['interfaces']):
                regs.append(('Interface', ii, itf['ns'], itf['enc'], itf['action'], 1 if itf['document'] else 0))
                if mod['cargo']:
                    mis, pis = self.cargo_infos(itf)
                    pis_by_op = {}
                    for p in pis:
                        pis_by_op.setdefault(p[0], []).append(p)
                    for (op, ret, opts) in mis:
                        regs.append(('Method', ii, op, ret, '', opts))
                        for (_, pn, ns, opts2) in pis_by_op.get(op, []):
                            regs.append(('Param', ii, op, pn, ns, opts2))
                else:
                    for (op, ret, opts) in itf['methodinfo']:
                        regs.append(('Method', ii, op, ret, '', opts))
                    for (op, pn, ns, opts) in itf['paraminfo']:
                        regs.append(('Param', ii, op, pn, ns, opts))
            if mod['cargo']:
                for kind, name, ext, ns, parent, obj in entries:
                    if kind == 'class':
                        regs.append(('Class', idx[name], ns, name, ext, 0))
                    elif kind == 'info':
                        regs.append(('Info', idx[name], ns, name, ext, 0))
                    else:
                        regs.append(('Prop', idx[name], ext, ns, '', 0))
            else:
                for kind, t in mod['types']:
                    if kind == 'class':
                        regs.append(('Class', idx[t.name], t.ns, t.name, t.xml or '', 0))
                        for m in t.members:
                            if m.item:
                                regs.append(('Prop', idx[t.name], m.name, '[ArrayItemName="%s"]' % m.item, '', 0))
                    elif kind == 'element':
                        regs.append(('Class', idx[t['name']], t['ns'], t['name'], '', 0))
                    else:
                        regs.append(('Info', idx[t['name']], t['ns'], t['name'], t.get('xml') or '', 0))
            o.append('const Registro registros_%s[] = {' % M)
            for r in regs:
                o.append('    {R::%s, %d, %s, %s, %s, %d},' % (r[0], r[1], c_string(r[2]), c_string(r[3]), c_string(r[4]), r[5]))
            o.append('};\n')
            mods.append((M, len(types), len(mod['interfaces']), len(regs)))
        o.append('} // namespace\n')
        o.append('const Modulo modulos[] = {')
        for M, nt, ni, nr in mods:
            o.append('    {%s, types_%s, %d, interfaces_%s, %d, registros_%s, %d},' % (c_string(M), M, nt, M, ni, M, nr))
        o.append('};')
        o.append('const int numModulos = %d;\n' % len(mods))
        o.append('} // namespace ws::gerado')
        return '\n'.join(o) + '\n'

    def modulos_h(self):
        o = ['// Generated by src/webservices/gerador.py from Contratos.txt: edit those, not this file.',
             '// clang-format off',
             '// The class names by which each cargo service knows the shared contracts.', '#pragma once', '',
             '#include "src/webservices/ContratosGerados.h"', '']
        for mod in self.modules:
            if not mod['cargo']:
                continue
            o.append('namespace ws::%s {\n' % mod['name'])
            for kind, name, ext, ns, parent, obj in self.cargo_names(mod):
                if kind == 'class' and parent is None:
                    if name != obj.name:
                        o.append('using %s = ::ws::cargo::%s;' % (name, obj.name))
                elif kind == 'class':
                    o.append('class %s final : public ::ws::cargo::%s\n{\n};' % (name, obj.name))
            o.append('\n} // namespace ws::%s\n' % mod['name'])
        return '\n'.join(o) + '\n'


def main():
    check = sys.argv[1:] == ['--check']
    if sys.argv[1:] and not check:
        fail('usage: gerador.py [--check]')
    enums, contracts, arrays, modules = read(os.path.join(HERE, 'Contratos.txt'))
    g = Gen(enums, contracts, arrays, modules)
    files = {'ContratosGerados.h': g.contracts_h(), 'RegistroGerado.cpp': g.registro_cpp(),
             'ModulosGerados.h': g.modulos_h()}
    stale = []
    for name, text in files.items():
        path = os.path.join(OUT, name)
        old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not check:
                open(path, 'w', encoding='utf-8').write(text)
    if check and stale:
        fail('not what Contratos.txt gives (run gerador.py and commit): ' + ', '.join(stale))


if __name__ == '__main__':
    main()
