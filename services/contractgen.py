#!/usr/bin/env python3
"""Turns one contract catalogue (a .contract file) into the C++ of its unit.

The catalogue lists, line by line, the unit's service interfaces with their operations and the
unit's data-contract types in registration order; see README.md beside this script.
Output, in the given folder, for unit U:
  U_ti.h          the type descriptions, for the registration and for readers of the registries
  U.h             the data-contract classes, enumerations, arrays, aliases and interfaces
  U_rtti.cpp      the type descriptions' tables (properties, operations, enumeration values)
  U_register.cpp  the unit's initialization and finalization
  U_classesN.cpp  the destructors of the owning classes, in N slices
"""

import argparse
import os
import re
import shlex
import sys

KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char",
    "class", "const", "continue", "default", "delete", "do", "double", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline",
    "int", "long", "mutable", "namespace", "new", "not", "operator", "or", "private",
    "protected", "public", "register", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typeid",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor",
}

# name in the catalogue: (C++ type, type description, kind)
#   kind: value (by value), text (const ref), owned (object owned by its holder), shared
SIMPLE = {
    "string": ("::QString", "::nexar::soap::xs::UnicodeString", "text"),
    "widestring": ("::QString", "::nexar::soap::xs::WideString", "text"),
    "byte": ("std::uint8_t", "::nexar::soap::xs::Byte", "value"),
    "smallint": ("std::int16_t", "::nexar::soap::xs::SmallInt", "value"),
    "int": ("std::int32_t", "::nexar::soap::xs::Integer", "value"),
    "int64": ("std::int64_t", "::nexar::soap::xs::Int64", "value"),
    "boolean": ("bool", "::nexar::soap::xs::Boolean", "value"),
    "double": ("double", "::nexar::soap::xs::Double", "value"),
    "variant": ("::nexar::Variant", "::nexar::soap::xs::Variant", "text"),
    "datetime": ("::nexar::soap::TXSDateTime*", "::nexar::soap::xs::DateTime", "owned"),
    "decimal": ("::nexar::soap::TXSDecimal*", "::nexar::soap::xs::Decimal", "owned"),
    "xmldoc": ("::nexar::soap::IXMLDocumentPtr", "::nexar::soap::xs::XMLDocument", "text"),
}
PLAIN_TYPES = {"widestring", "int"}


class CatalogueError(Exception):
    pass


class Unit:
    def __init__(self):
        self.name = None
        self.style = None
        self.namespaces = {}
        self.interfaces = []
        self.types = []  # registration order
        self.by_name = {}


def ident(name):
    return name + "_" if name in KEYWORDS else name


def cstr(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def parse(path):
    unit = Unit()
    current_interface = None
    current_op = None
    current_class = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            try:
                words = shlex.split(line)
            except ValueError as e:
                raise CatalogueError(f"{path}:{number}: {e}")
            keyword, args = words[0], words[1:]
            plain = [a for a in args if "=" not in a]
            opts = dict(a.split("=", 1) for a in args if "=" in a)
            where = f"{path}:{number}"

            def expand(text):
                def sub(m):
                    key = m.group(1) or m.group(2)
                    if key not in unit.namespaces:
                        raise CatalogueError(f"{where}: unknown namespace @{key}")
                    return unit.namespaces[key]
                return re.sub(r"@\{(\w+)\}|@(\w+)", sub, text)

            if keyword == "unit":
                unit.name = plain[0]
            elif keyword == "style":
                unit.style = plain[0]
            elif keyword == "namespace":
                unit.namespaces[plain[0]] = expand(plain[1]) if len(plain) > 1 else ""
            elif keyword == "interface":
                current_interface = {
                    "name": plain[0], "guid": plain[1], "ns": expand(opts.get("ns", "")),
                    "encoding": opts.get("encoding", ""), "action": expand(opts.get("action", "")),
                    "options": opts.get("options"), "metadata": opts.get("metadata") == "yes",
                    "ops": [], "line": where,
                }
                unit.interfaces.append(current_interface)
                current_class = None
            elif keyword == "op":
                if current_interface is None:
                    raise CatalogueError(f"{where}: operation outside an interface")
                current_op = {"name": plain[0], "result": plain[1] if len(plain) > 1 else None,
                              "params": [], "opts": opts, "line": where}
                current_interface["ops"].append(current_op)
            elif keyword == "param":
                if current_op is None:
                    raise CatalogueError(f"{where}: parameter outside an operation")
                current_op["params"].append({"name": plain[0], "type": plain[1],
                                             "mode": opts.get("mode", "in"), "opts": opts,
                                             "line": where})
            elif keyword in ("class", "array", "enum", "alias"):
                t = {"kind": keyword, "name": plain[0], "ns": expand(opts.get("ns", "")),
                     "xml": opts.get("xml"), "line": where}
                if keyword == "class":
                    t["base"] = opts.get("base")
                    t["members"] = []
                    current_class = t
                elif keyword == "array":
                    t["item"] = plain[1]
                elif keyword == "alias":
                    t["of"] = plain[1]
                else:
                    t["values"] = [v for v in opts.get("values", "").split(",") if v]
                if t["name"] in unit.by_name:
                    raise CatalogueError(f"{where}: {t['name']} declared twice")
                unit.types.append(t)
                unit.by_name[t["name"]] = t
                current_interface = current_op = None
            elif keyword == "member":
                if current_class is None:
                    raise CatalogueError(f"{where}: member outside a class")
                flags = plain[2] if len(plain) > 2 else "-"
                current_class["members"].append({
                    "name": plain[0], "type": plain[1],
                    "flags": None if flags == "-" else int(flags), "item": opts.get("item"),
                    "line": where})
            else:
                raise CatalogueError(f"{where}: unknown keyword {keyword}")
    if not unit.name:
        raise CatalogueError(f"{path}: no unit line")
    check(unit)
    return unit


def type_of(unit, name):
    base = name.rstrip("?")
    if base in SIMPLE:
        return ("simple", base)
    t = unit.by_name.get(base)
    if t is None:
        raise CatalogueError(f"unit {unit.name}: unknown type {name}")
    return (t["kind"], t)


def check(unit):
    def resolve(name, where):
        try:
            return type_of(unit, name)
        except CatalogueError as e:
            raise CatalogueError(f"{where}: {str(e).split(': ', 1)[1]}")

    for t in unit.types:
        if t["kind"] == "class":
            if t["base"] and resolve(t["base"], t["line"])[0] != "class":
                raise CatalogueError(f"{t['line']}: base {t['base']} is not a class")
            for m in t["members"]:
                kind, _ = resolve(m["type"], m["line"])
                if m["name"] == t["name"]:
                    raise CatalogueError(f"{m['line']}: member named as its class")
                if m["item"] and kind != "array":
                    raise CatalogueError(f"{m['line']}: item name on a member that is no array")
                if unit.style == "plain" and m["type"] not in PLAIN_TYPES:
                    raise CatalogueError(f"{m['line']}: plain members are wide strings or integers")
        elif t["kind"] == "array":
            resolve(t["item"], t["line"])
        elif t["kind"] == "alias":
            resolve(t["of"], t["line"])
    for i in unit.interfaces:
        for op in i["ops"]:
            if op["result"]:
                resolve(op["result"], op["line"])
            for p in op["params"]:
                resolve(p["type"], p["line"])


# ---- C++ spelling -----------------------------------------------------------------------------

def qualified(unit, name):
    return f"::nexar::services::{unit.name}::{ident(name)}"


def ti_ref(unit, name):
    kind, t = type_of(unit, name)
    if kind == "simple":
        return SIMPLE[t][1]
    return f"::nexar::services::{unit.name}::ti::{ident(t['name'])}"


def cpp_type(unit, name):
    """(C++ type, kind) where kind is value, text, owned, ownedarray, array."""
    kind, t = type_of(unit, name)
    if kind == "simple":
        return SIMPLE[t][0], SIMPLE[t][2]
    if kind == "class":
        return qualified(unit, t["name"]) + "*", "owned"
    if kind == "enum":
        return qualified(unit, t["name"]), "value"
    if kind == "alias":
        return qualified(unit, t["name"]), "text"
    item_kind, _ = type_of(unit, t["item"])
    return qualified(unit, t["name"]), "ownedarray" if item_kind == "class" else "array"


def style_of(unit, member):
    if unit.style == "plain":
        return "Plain"
    flags = member["flags"]
    return "Optional" if flags is not None and flags & 1 else "Required"


def class_members_decl(unit, t):
    out = []
    fields = []
    for m in t["members"]:
        typ, kind = cpp_type(unit, m["type"])
        name = ident(m["name"])
        style = style_of(unit, m)
        field = f"F{m['name']}"
        spec = f"{field}_Specified"
        mark = f" {spec} = true;" if style == "Optional" else ""
        init = " = nullptr" if kind == "owned" else ("{}" if kind == "value" else "")
        fields.append(f"    {typ} {field}{init};")
        if style == "Optional":
            fields.append(f"    bool {spec} = false;")
        if kind in ("value", "owned"):
            out.append(f"    {typ} {name}() const {{ return {field}; }}")
        else:
            out.append(f"    const {typ}& {name}() const {{ return {field}; }}")
        if kind == "owned":
            out.append(f"    void set{m['name']}({typ} value) {{ ::nexar::soap::takeOver({field}, value);{mark} }}")
        elif kind == "ownedarray":
            out.append(f"    void set{m['name']}({typ} value) {{ ::nexar::soap::takeOverArray({field}, std::move(value));{mark} }}")
        elif kind == "value":
            out.append(f"    void set{m['name']}({typ} value) {{ {field} = value;{mark} }}")
        else:
            out.append(f"    void set{m['name']}({typ} value) {{ {field} = std::move(value);{mark} }}")
        if style == "Optional":
            out.append(f"    bool {m['name']}_Specified() const {{ return {spec}; }}")
    return out, fields


def owns(unit, t):
    return any(cpp_type(unit, m["type"])[1] in ("owned", "ownedarray") for m in t["members"])


def class_order(unit):
    """Classes with every base before its descendants, otherwise in registration order."""
    done, order = set(), []

    def visit(t):
        if t["name"] in done:
            return
        if t["base"]:
            visit(unit.by_name[t["base"]])
        done.add(t["name"])
        order.append(t)

    for t in unit.types:
        if t["kind"] == "class":
            visit(t)
    return order


def param_decl(unit, p):
    typ, kind = cpp_type(unit, p["type"])
    name = ident(p["name"])
    if p["mode"] in ("var", "out"):
        return f"{typ}& {name}"
    if kind in ("text", "array", "ownedarray"):
        return f"const {typ}& {name}"
    return f"{typ} {name}"


def write_headers(unit, out):
    ns = f"nexar::services::{unit.name}"
    with open(os.path.join(out, f"{unit.name}_ti.h"), "w") as f:
        f.write("// Generated from the unit's contract catalogue; do not edit.\n#pragma once\n\n")
        f.write('#include "platform/soap/TypeInfo.h"\n\n')
        f.write(f"namespace {ns} {{\n\n")
        f.write("// Initialization: registers the unit's contracts once per load.\n")
        f.write("void initialization();\n// Finalization: undoes the count, not the registrations.\n")
        f.write("void finalization();\n\nnamespace ti {\n")
        for i in unit.interfaces:
            f.write(f"extern const ::nexar::soap::TypeInfo {ident(i['name'])};\n")
        for t in unit.types:
            f.write(f"extern const ::nexar::soap::TypeInfo {ident(t['name'])};\n")
        f.write(f"}} // namespace ti\n\n}} // namespace {ns}\n")

    with open(os.path.join(out, f"{unit.name}.h"), "w") as f:
        f.write("// Generated from the unit's contract catalogue; do not edit.\n#pragma once\n\n")
        f.write(f'#include "{unit.name}_ti.h"\n')
        f.write('#include "platform/soap/Remotable.h"\n#include "platform/soap/XSBuiltIns.h"\n\n')
        f.write("#include <cstdint>\n#include <utility>\n#include <vector>\n\n")
        f.write(f"namespace {ns} {{\n\n")
        for t in unit.types:
            if t["kind"] == "enum":
                values = ", ".join(ident(v) for v in t["values"])
                f.write(f"enum class {ident(t['name'])} : std::uint8_t {{ {values} }};\n")
        for t in unit.types:
            if t["kind"] == "class":
                f.write(f"class {ident(t['name'])};\n")
        for t in unit.types:
            if t["kind"] == "array":
                item, _ = cpp_type(unit, t["item"])
                f.write(f"struct {ident(t['name'])} : std::vector<{item}> {{\n"
                        f"    using vector::vector;\n}};\n")
            elif t["kind"] == "alias":
                of, _ = cpp_type(unit, t["of"])
                f.write(f"struct {ident(t['name'])} : {of} {{\n"
                        f"    using {of.split('::')[-1]}::{of.split('::')[-1]};\n}};\n")
        f.write("\n")
        for t in class_order(unit):
            name = ident(t["name"])
            base = qualified(unit, t["base"]) if t["base"] else "::nexar::soap::TRemotable"
            f.write(f"class {name} : public {base} {{\npublic:\n")
            if owns(unit, t):
                f.write(f"    {name}() = default;\n    ~{name}() override;\n")
            f.write(f"    const ::nexar::soap::TypeInfo& classInfo() const override {{ return ti::{name}; }}\n")
            accessors, fields = class_members_decl(unit, t)
            for a in accessors:
                f.write(a + "\n")
            if fields:
                f.write("\nprivate:\n")
                for x in fields:
                    f.write(x + "\n")
            f.write("};\n\n")
        for i in unit.interfaces:
            f.write(f"// {{{i['guid']}}}\nclass {ident(i['name'])} : public ::nexar::soap::IInvokable {{\npublic:\n")
            for op in i["ops"]:
                result = "void"
                if op["result"]:
                    result, _ = cpp_type(unit, op["result"])
                params = ", ".join(param_decl(unit, p) for p in op["params"])
                f.write(f"    virtual {result} {ident(op['name'])}({params}) = 0;\n")
            f.write("};\n\n")
        f.write(f"}} // namespace {ns}\n")


def write_rtti(unit, out):
    ns = f"nexar::services::{unit.name}"
    lines = ["// Generated from the unit's contract catalogue; do not edit.",
             f'#include "{unit.name}_ti.h"', '#include "platform/soap/XSBuiltIns.h"', "",
             f"namespace {ns}::ti {{", "", "namespace {", "",
             "using ::nexar::soap::MemberStyle;", "using ::nexar::soap::ParamDirection;",
             "using ::nexar::soap::TypeKind;", ""]
    defs = []
    unit_name = cstr(unit.name)
    for t in unit.types:
        name = ident(t["name"])
        if t["kind"] == "class":
            props = "nullptr"
            if t["members"]:
                rows = []
                for m in t["members"]:
                    flags = -1 if m["flags"] is None else m["flags"]
                    rows.append(f"    {{{cstr(m['name'])}, &{ti_ref(unit, m['type'])}, {flags}, "
                                f"MemberStyle::{style_of(unit, m)}}},")
                lines.append(f"constinit const ::nexar::soap::PropInfo props_{name}[] = {{")
                lines += rows
                lines.append("};")
                props = f"props_{name}"
            base = f"&{ti_ref(unit, t['base'])}" if t["base"] else "nullptr"
            defs.append(f"constinit const ::nexar::soap::TypeInfo {name}{{TypeKind::Class, {cstr(t['name'])}, "
                        f"{unit_name}, {base}, {props}, {len(t['members'])}}};")
        elif t["kind"] == "enum":
            lines.append(f"constinit const char* const values_{name}[] = {{"
                         + ", ".join(cstr(v) for v in t["values"]) + "};")
            defs.append(f"constinit const ::nexar::soap::TypeInfo {name}{{TypeKind::Enum, {cstr(t['name'])}, "
                        f"{unit_name}, nullptr, nullptr, 0, values_{name}, {len(t['values'])}}};")
        elif t["kind"] == "array":
            defs.append(f"constinit const ::nexar::soap::TypeInfo {name}{{TypeKind::Array, {cstr(t['name'])}, "
                        f"{unit_name}, &{ti_ref(unit, t['item'])}}};")
        else:
            defs.append(f"constinit const ::nexar::soap::TypeInfo {name}{{TypeKind::Alias, {cstr(t['name'])}, "
                        f"{unit_name}, &{ti_ref(unit, t['of'])}}};")
    for i in unit.interfaces:
        iname = ident(i["name"])
        methods = []
        for k, op in enumerate(i["ops"]):
            params = "nullptr"
            if op["params"]:
                params = f"params_{iname}_{k}"
                mode = {"in": "In", "var": "InOut", "out": "Out"}
                lines.append(f"constinit const ::nexar::soap::ParamInfo {params}[] = {{")
                for p in op["params"]:
                    lines.append(f"    {{{cstr(p['name'])}, &{ti_ref(unit, p['type'])}, "
                                 f"ParamDirection::{mode[p['mode']]}}},")
                lines.append("};")
            result = f"&{ti_ref(unit, op['result'])}" if op["result"] else "nullptr"
            methods.append(f"    {{{cstr(op['name'])}, {params}, {len(op['params'])}, {result}}},")
        lines.append(f"constinit const ::nexar::soap::MethodInfo methods_{iname}[] = {{")
        lines += methods
        lines.append("};")
        defs.append(f"constinit const ::nexar::soap::TypeInfo {iname}{{TypeKind::Interface, {cstr(i['name'])}, "
                    f"{unit_name}, nullptr, nullptr, 0, nullptr, 0, {cstr(i['guid'])}, "
                    f"methods_{iname}, {len(i['ops'])}}};")
    lines += ["", "} // namespace", ""] + defs + ["", f"}} // namespace {ns}::ti", ""]
    with open(os.path.join(out, f"{unit.name}_rtti.cpp"), "w") as f:
        f.write("\n".join(lines))


def item_element(unit, array):
    kind, t = type_of(unit, array["item"])
    if kind == "simple":
        return {"string": "string", "widestring": "string", "int": "int"}.get(t, t)
    return t["xml"] or t["name"]


def param_metadata(unit, p):
    """(flags, attributes) of a parameter's entry, or None when it needs none."""
    o = p["opts"]
    if "flags" in o:
        return int(o["flags"]), o.get("attr", "")
    kind, t = type_of(unit, p["type"])
    nullable = p["type"].endswith("?")
    if kind == "class":
        return 4, f'[Namespace="{t["ns"]}"]'
    if kind == "array":
        item_kind, item = type_of(unit, t["item"])
        if item_kind == "simple" and item == "byte":
            return 0, f'[Namespace="{t["ns"]}"]'
        return 4, f'[Namespace="{t["ns"]}", ArrayItemName="{item_element(unit, t)}"]'
    if kind == "enum":
        return 0, f'[Namespace="{t["ns"]}"]'
    if kind == "alias" or (kind == "simple" and (t in ("string", "widestring") or nullable)):
        return 4, ""
    return None


def registration_steps(unit):
    steps = []
    for i in unit.interfaces:
        ti = f"&ti::{ident(i['name'])}"
        steps.append(("Interface", ti, i["ns"], i["encoding"], "", "", 0))
        steps.append(("SOAPAction", ti, i["action"], "", "", "", 0))
        if i["options"] == "document":
            steps.append(("InvokeOptions", ti, "", "", "", "", 1))
        if not i["metadata"]:
            continue
        for op in i["ops"]:
            o = op["opts"]
            ret = o.get("returnname", op["name"] + "Result")
            steps.append(("Method", ti, op["name"], "", f'[ReturnName="{ret}"]', "",
                          int(o.get("opflags", 5))))
            for p in op["params"]:
                meta = param_metadata(unit, p)
                if meta:
                    steps.append(("Param", ti, op["name"], p["name"], "", meta[1], meta[0]))
            if op["result"]:
                if "resultflags" in o:
                    flags, attr = int(o["resultflags"]), o.get("resultattr", "")
                else:
                    _, rt = type_of(unit, op["result"])
                    flags, attr = 4, f'[Namespace="{rt["ns"]}"]'
                steps.append(("Param", ti, op["name"], ret, "", attr, flags))
    for t in unit.types:
        ti = f"&ti::{ident(t['name'])}"
        ext = t["xml"] if t["xml"] and t["xml"] != t["name"] else ""
        if t["kind"] == "class":
            steps.append(("Class", ti, t["ns"], t["name"], ext, "", 0))
            for m in t["members"]:
                if m["item"]:
                    steps.append(("PropName", ti, m["name"], f'[ArrayItemName="{m["item"]}"]',
                                  "", "", 0))
        else:
            steps.append(("XSInfo", ti, t["ns"], t["name"], ext, "", 0))
    return steps


def write_register(unit, out):
    ns = f"nexar::services::{unit.name}"
    steps = registration_steps(unit)
    with open(os.path.join(out, f"{unit.name}_register.cpp"), "w") as f:
        f.write("// Generated from the unit's contract catalogue; do not edit.\n")
        f.write(f'#include "{unit.name}_ti.h"\n#include "services/RegistrationSteps.h"\n\n')
        f.write(f"namespace {ns} {{\n\nnamespace {{\n\n")
        f.write("using enum ::nexar::services::Call;\n\n")
        f.write("// Every registration call of the unit, in the order it makes them.\n")
        f.write("constinit const ::nexar::services::RegistrationStep steps[] = {\n")
        for call, ti, a, b, c, d, flags in steps:
            f.write(f"    {{{call}, {ti}, {cstr(a)}, {cstr(b)}, {cstr(c)}, {cstr(d)}, {flags}}},\n")
        f.write("};\n\nint initCount = 0;\n\n} // namespace\n\n")
        f.write("void initialization() {\n    if (initCount-- != 0)\n        return;\n"
                "    ::nexar::services::runRegistration(steps);\n}\n\n")
        f.write("void finalization() {\n    ++initCount;\n}\n\n")
        f.write(f"}} // namespace {ns}\n")


def write_classes(unit, out, chunks):
    owning = [t for t in unit.types if t["kind"] == "class" and owns(unit, t)]
    ns = f"nexar::services::{unit.name}"
    size = (len(owning) + chunks - 1) // chunks if owning else 0
    for n in range(chunks):
        part = owning[n * size:(n + 1) * size] if size else []
        with open(os.path.join(out, f"{unit.name}_classes{n + 1}.cpp"), "w") as f:
            f.write("// Generated from the unit's contract catalogue; do not edit.\n")
            f.write(f'#include "{unit.name}.h"\n\nnamespace {ns} {{\n\n')
            for t in part:
                name = ident(t["name"])
                arrays = [m for m in t["members"] if cpp_type(unit, m["type"])[1] == "ownedarray"]
                objects = [m for m in t["members"] if cpp_type(unit, m["type"])[1] == "owned"]
                f.write(f"{name}::~{name}() {{\n")
                for m in arrays:
                    f.write(f"    ::nexar::soap::freeElements(F{m['name']});\n")
                for m in objects:
                    f.write(f"    ::nexar::soap::freeMember(F{m['name']});\n")
                f.write("}\n\n")
            f.write(f"}} // namespace {ns}\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("catalogue")
    ap.add_argument("--out", required=True)
    ap.add_argument("--chunks", type=int, default=1)
    args = ap.parse_args()
    try:
        unit = parse(args.catalogue)
    except CatalogueError as e:
        sys.exit(f"contractgen: {e}")
    os.makedirs(args.out, exist_ok=True)
    write_headers(unit, args.out)
    write_rtti(unit, args.out)
    write_register(unit, args.out)
    write_classes(unit, args.out, max(1, args.chunks))


if __name__ == "__main__":
    main()
