"""ezdxf judges the files the exchange writes: each must pass ezdxf's audit without errors and give back the
geometry listed in expected.txt (written by the DxfWritten test)."""
import math
import pathlib
import sys

import ezdxf

TOLERANCE = 1e-6


def close(a, b):
    return all(math.isclose(x, y, rel_tol=0, abs_tol=TOLERANCE * max(1.0, abs(y))) for x, y in zip(a, b))


def expected(path):
    rows = []
    for line in path.read_text(encoding="utf-8").splitlines():
        kind, *values = line.split(" ")
        rows.append((kind, values))
    return rows


def found(msp):
    """The values of each entity in the form expected.txt uses, by DXF type, in drawing order."""
    by_type = {}
    for e in msp:
        t = e.dxftype()
        if t == "POINT":
            v = list(e.dxf.location)
        elif t == "LINE":
            v = list(e.dxf.start) + list(e.dxf.end)
        elif t == "CIRCLE":
            v = list(e.dxf.center) + [e.dxf.radius]
        elif t == "ARC":
            v = list(e.dxf.center) + [e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        elif t == "TEXT":
            # The anchor: the second point for every justification but the default one.
            anchor = e.dxf.align_point if (e.dxf.halign or e.dxf.valign) else e.dxf.insert
            v = list(anchor) + [e.dxf.height]
        elif t == "INSERT":
            v = list(e.dxf.insert) + [e.dxf.name, len(list(e.attribs))]
        elif t == "3DFACE":
            v = list(e.dxf.vtx0) + list(e.dxf.vtx2)
        elif t == "SOLID":
            v = list(e.dxf.vtx0) + list(e.dxf.vtx2)
        elif t == "ELLIPSE":
            v = list(e.dxf.center) + list(e.dxf.major_axis)[:2] + [e.dxf.ratio]
        elif t == "LWPOLYLINE":
            v = [value for x, y, _, _, b in e.get_points() for value in (x, y, b)]
        elif t == "HATCH":
            v = [len(e.paths), e.dxf.pattern_name]
            # The file gives each family's offset in the drawing's axes: measured along and across its lines.
            for line in e.pattern.lines if e.pattern else []:
                a = math.radians(line.angle)
                dx, dy = math.cos(a), math.sin(a)
                ox, oy = line.offset[0], line.offset[1]
                v += [dx * ox + dy * oy, abs(dx * oy - dy * ox)]
        elif t == "DIMENSION":
            v = list(e.dxf.defpoint) + [e.dimtype]
        elif t == "IMAGE":
            v = list(e.dxf.insert) + [e.dxf.image_size[0]]
        else:
            continue
        by_type.setdefault(t, []).append(v)
    return by_type


def judge(path, rows):
    problems = []
    try:
        doc = ezdxf.readfile(path)
    except ezdxf.DXFStructureError as error:
        return [f"{path.name}: not readable: {error}"]
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append(f"{path.name}: audit error {error.code}: {error.message}")
    by_type = found(doc.modelspace())
    seen = {}
    for kind, values in rows:
        index = seen.get(kind, 0)
        seen[kind] = index + 1
        got = by_type.get(kind, [])
        if index >= len(got):
            problems.append(f"{path.name}: {kind} #{index + 1} missing")
            continue
        g = got[index]
        numbers = [float(x) for x in values if _is_number(x)]
        got_numbers = [x for x in g if isinstance(x, (int, float))]
        if not close(got_numbers, numbers) or len(got_numbers) < len(numbers):
            problems.append(f"{path.name}: {kind} #{index + 1}: {g} against {values}")
        texts = [x for x in values if not _is_number(x)]
        got_texts = [x for x in g if isinstance(x, str)]
        if texts != got_texts:
            problems.append(f"{path.name}: {kind} #{index + 1}: names {got_texts} against {texts}")
    return problems


def _is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def main(folder):
    folder = pathlib.Path(folder)
    files = sorted(folder.glob("every_kind_*.dxf"))
    if len(files) != 3:
        print(f"expected three written files in {folder}, found {len(files)}")
        return 1
    problems = []
    for path in files:
        problems += judge(path, expected(path.with_suffix(".txt")))
    for p in problems:
        print(p)
    print(f"{len(files)} files judged, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
