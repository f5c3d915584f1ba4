"""Reads and checks the node tables."""

import re
from dataclasses import dataclass, field, replace

ACCESS = {"in": "atInputOnly", "out": "atOutputOnly", "init": "atInitializeOnly", "inout": "atInputOutput"}
VERSIONS = {"all": "All", "vrml1": "Vrml1", "vrml2+": "Vrml2AndX3D", "x3d": "X3D"}
VRML1_CHILDREN = {None: "None", "": "InFile", "hidden": "Hidden"}
UNACTED = {None: "None", "drawn": "NotDrawn", "run": "NotRun", "heard": "NotHeard", "placed": "NotPlaced"}
MEMBER_FLAGS = {"nonnegative": "Nonnegative", "angle": "Angle", "extension": "Extension", "weak": "WeakLink",
                "lines": "LineUptoNegative", "indexes": "Indexes", "shapePart": "ShapePart", "obsolete": "Obsolete", "noEffect": "NoEffect"}
MEMBER_OPTIONS = {*MEMBER_FLAGS, "allows", "alias", "accessor", "enum", "words", "none", "all"}
CLASS_OPTIONS = {"name", "versions", "container", "readContainer", "behaviour", "extension", "url", "vrml1Children",
                 "declarations", "cdata", "unacted"}

# The C++ type of one value of each field type, and how many numbers make it.
VALUES = {
    "Bool": ("bool", 1), "Int32": ("int32_t", 1), "Long": ("int32_t", 1), "Float": ("float", 1),
    "Double": ("double", 1), "Time": ("double", 1), "String": ("std::string", 1),
    "Vec2f": ("TVector2", 2), "Vec3f": ("TVector3", 3), "Vec4f": ("TVector4", 4), "Rotation": ("TVector4", 4),
    "Vec2d": ("TVector2Double", 2), "Vec3d": ("TVector3Double", 3), "Vec4d": ("TVector4Double", 4),
    "Color": ("TVector3", 3), "ColorRGBA": ("TVector4", 4),
    "Matrix3f": ("TMatrix3", 9), "Matrix4f": ("TMatrix4", 16), "Matrix": ("TMatrix4", 16),
    "Matrix3d": ("TMatrix3Double", 9), "Matrix4d": ("TMatrix4Double", 16),
}
TYPES = {prefix + name for prefix in ("SF", "MF") for name in [*VALUES, "Node"]} - {"MFMatrix"}
TYPES |= {"SFImage", "SFEnum", "SFBitMask", "XFAny"}

TOKEN = re.compile(r'(?:"[^"]*"|[^\s"#\[\]])+|#.*')
NUMBER = re.compile(r"-?[\d.]+(e-?\d+)?")


class TableError(Exception):
    def __init__(self, place, message):
        super().__init__(f"{place}: error: {message}")


@dataclass
class Enum:
    place: str
    name: str
    header: str
    generated: bool
    enumerators: list
    words: list
    standard_words: list  # Where the standard spells the words otherwise: its spelling, which files are written in.


@dataclass
class Member:
    place: str
    name: str
    access: str = ""  # Stays empty in an override until it is merged with the inherited member.
    type: str = ""
    default: list = None
    change: str = None
    options: dict = field(default_factory=dict)
    overrides: bool = False
    enum: Enum = None

    @property
    def is_event(self):
        return self.access in ("in", "out")

    @property
    def words(self):
        return self.enum.words if self.enum else self.listed("words")

    @property
    def standard_words(self):
        return self.enum.standard_words if self.enum else []

    def listed(self, option):
        return [word.strip('"') for word in self.options[option].split(",")] if option in self.options else []


@dataclass
class NodeClass:
    place: str
    kind: str
    name: str
    parent_name: str
    folder: str
    options: dict
    members: list = field(default_factory=list)
    parent: "NodeClass" = None

    @property
    def header(self):
        return f"{self.folder}/{self.name[1:]}.h"

    @property
    def x3d_name(self):
        if self.options.get("name") == "inherited":
            return self.parent.x3d_name if self.parent else ""
        if "name" in self.options:
            return self.options["name"]
        stem = re.sub(r"^T|Node(_\d)?$", "", self.name)
        return f"X3D{stem.removeprefix('Abstract')}Node" if self.kind == "abstract" else stem

    def lineage(self):
        """This class, then its ancestors."""
        return [self] + (self.parent.lineage() if self.parent else [])

    def inherited(self, option):
        return next((each.options[option] for each in self.lineage() if option in each.options), None)

    def find_member(self, name):
        return next((member for each in self.lineage() for member in each.members if member.name == name), None)


@dataclass
class Component:
    name: str
    folder: str
    classes: list = field(default_factory=list)
    enums: list = field(default_factory=list)


def read_options(place, tokens, known):
    options = {}
    for token in tokens:
        key, _, value = token.partition("=")
        if key not in known or key in options:
            raise TableError(place, f"unknown or repeated option '{key}'")
        options[key] = value
    return options


def read_enum(place, tokens, folder):
    name, *pairs = tokens
    header = pairs.pop(0).removeprefix("from=") if pairs[0].startswith("from=") else None
    parts = [pair.split("=") for pair in pairs]
    if any(len(each) not in (2, 3) for each in parts) or len({len(each) for each in parts}) > 1:
        raise TableError(place, "expected enumerator=WORD for each word, or enumerator=WORD=standard for all of them")
    enumerators, words = [each[0] for each in parts], [each[1].strip('"') for each in parts]
    standard_words = [each[2].strip('"') for each in parts if len(each) == 3]
    return Enum(place, name, header or f"{folder}/{name[1:]}.h", not header, enumerators, words, standard_words)


def read_class(place, tokens, folder):
    kind, name, colon, parent, *options = tokens
    if colon != ":":
        raise TableError(place, "expected ':' and the parent class")
    return NodeClass(place, kind, name, parent, folder, read_options(place, options, CLASS_OPTIONS))


def read_literal(token):
    """A number or a string of a default value; None for any other token."""
    token = token.removesuffix(",")
    if token.startswith('"'):
        return token[1:-1]
    if token in ("TRUE", "FALSE"):
        return float(token == "TRUE")
    return float(token) if NUMBER.fullmatch(token) else None


def read_member(place, tokens):
    if tokens[0] == "override":
        member, rest = Member(place, tokens[1], overrides=True), tokens[2:]
    elif tokens[0] in ACCESS and tokens[1] in TYPES:
        member, rest = Member(place, tokens[2], tokens[0], tokens[1]), tokens[3:]
    else:
        raise TableError(place, "expected 'override', or an access kind and a field type")

    while rest and (literal := read_literal(rest[0])) is not None:
        member.default = (member.default or []) + [literal]
        rest.pop(0)
    if rest and re.fullmatch(r"ch[A-Z]\w+", rest[0]):
        member.change = rest.pop(0)
    member.options = read_options(place, rest, MEMBER_OPTIONS)
    return member


def read_table(path):
    component = Component(path.stem, f"x3d/nodes/{path.parent.name}")
    text = path.read_text(encoding="utf-8")
    pending = []
    for number, line in enumerate(text.splitlines(), 1):
        place = f"{path}:{number}"
        tokens = pending + [token for token in TOKEN.findall(line) if not token.startswith("#")]
        pending = tokens[:-1] if tokens[-1:] == ["\\"] else []
        if pending or not tokens:
            continue
        try:
            if tokens[0] == "enum":
                component.enums.append(read_enum(place, tokens[1:], component.folder))
            elif tokens[0] in ("node", "abstract", "unregistered"):
                component.classes.append(read_class(place, tokens, component.folder))
            else:
                member = read_member(place, tokens)
                if member.default is None and "[]" in line.partition("#")[0]:
                    member.default = []
                component.classes[-1].members.append(member)
        except (ValueError, IndexError):
            raise TableError(place, "incomplete line") from None
    return component


def by_name(items):
    result = {}
    for item in items:
        if result.setdefault(item.name, item) is not item:
            raise TableError(item.place, f"'{item.name}' is declared twice")
    return result


def look_up(names, name, place):
    if name not in names:
        raise TableError(place, f"'{name}' is unknown")
    return names[name]


def merged(override, node_class):
    base = node_class.parent and node_class.parent.find_member(override.name)
    if not base:
        raise TableError(override.place, f"no inherited member '{override.name}'")

    options = {**base.options, **override.options}
    if "alias" in base.options and "alias" in override.options:
        options["alias"] = f"{override.options['alias']},{base.options['alias']}"
    return replace(base, place=override.place, overrides=True, options=options, change=override.change or base.change,
                   default=base.default if override.default is None else override.default)


def check_default(member):
    default = member.default or []
    if member.words:
        allowed = member.words + member.listed("all") + member.listed("none")
        valid = set(default) <= set(allowed) and (member.type == "SFBitMask" or len(default) == 1)
    elif member.is_event or member.type[2:] not in VALUES:
        valid = not default
    else:
        size = VALUES[member.type[2:]][1]
        valid = all(isinstance(item, str) == member.type.endswith("String") for item in default)
        valid = valid and (len(default) % size == 0 if member.type[0] == "M" else len(default) in (0, size))
    if not valid:
        raise TableError(member.place, f"the default does not fit {member.type} {member.name}")


def resolve_members(node_class, classes, enums):
    by_name(node_class.members)
    node_class.members = [merged(each, node_class) if each.overrides else each for each in node_class.members]
    for member in node_class.members:
        if "enum" in member.options:
            member.enum = look_up(enums, member.options["enum"], member.place)
        for allowed in member.listed("allows"):
            if allowed not in ("url", "TX3DNode"):
                look_up(classes, allowed, member.place)
        if not all(re.fullmatch(r"[^@]+@\d", alias) for alias in member.listed("alias")):
            raise TableError(member.place, "an alias is a name, '@' and a major version")
        check_default(member)


def read_catalogue(folder):
    """All components in the order of registration, with every name resolved."""
    lines = (folder / "order.txt").read_text(encoding="utf-8").splitlines()
    order = [line for line in lines if line and not line.startswith("#")]
    components = [read_table(path) for path in sorted(folder.glob("*/*.nodes"))]
    components.sort(key=lambda each: order.index(each.name) if each.name in order else len(order))

    classes = by_name(each for component in components for each in component.classes)
    enums = by_name(each for component in components for each in component.enums)
    for node_class in classes.values():
        look_up(VERSIONS, node_class.options.get("versions", "all"), node_class.place)
        look_up(VRML1_CHILDREN, node_class.options.get("vrml1Children"), node_class.place)
        look_up(UNACTED, node_class.options.get("unacted"), node_class.place)
        if node_class.parent_name != "TX3DNode":
            node_class.parent = look_up(classes, node_class.parent_name, node_class.place)
    for node_class in sorted(classes.values(), key=lambda each: len(each.lineage())):
        resolve_members(node_class, classes, enums)
    return components
