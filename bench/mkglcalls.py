#!/usr/bin/env python3
# bench/mkglcalls.py > bench/GlFrameCalls.inc: the table of GL entry points the frame recorder
# of the frame-cost benchmark stands in front of. Every name the program's sources call (read
# from the folders below), with its ARB and EXT forms where the system's GL headers declare
# them, becomes one line GLREC_CALL(return type, name, (parameters), (arguments)) taken from
# the prototype in <GL/gl.h> or <GL/glext.h>. Run it again when the program calls a GL entry
# point it did not call before.
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["engine", "game", "kit2d", "animation", "fontscaler", "platform", "text"]
HEADERS = ["/usr/include/GL/gl.h", "/usr/include/GL/glext.h"]
# The entry points whose pointers the recorder copies or reads itself (GlFrameRecorder.cpp):
# their lines are GLREC_HAND, and the recorder defines them by hand.
HAND = set("""
glBindBuffer glBindBufferARB glBufferData glBufferDataARB glBufferSubData glBufferSubDataARB
glMapBuffer glMapBufferARB glUnmapBuffer glUnmapBufferARB
glDrawElements glDrawRangeElements glDrawRangeElementsEXT glDrawArrays glDrawArraysEXT
glVertexAttribPointer glVertexAttribPointerARB glVertexPointer glNormalPointer glColorPointer glTexCoordPointer
glTexImage2D glTexSubImage2D glCompressedTexImage2D glCompressedTexImage2DARB glCompressedTexSubImage2D
glCompressedTexSubImage2DARB glReadPixels
glFogfv glFogiv glLightfv glLightiv glLightModelfv glMaterialfv glTexEnvfv glTexEnviv glTexParameterfv glTexParameteriv
glColor3fv glColor4fv glColor4ubv glVertex2fv glVertex3fv glNormal3fv glTexCoord2fv glMultiTexCoord2fv glMultiTexCoord2fvARB
glLoadMatrixf glLoadMatrixd glMultMatrixf glMultMatrixd glLoadTransposeMatrixf glLoadTransposeMatrixfARB
glLoadTransposeMatrixd glLoadTransposeMatrixdARB glMultTransposeMatrixf glMultTransposeMatrixfARB
glMultTransposeMatrixd glMultTransposeMatrixdARB
glProgramEnvParameter4fvARB glProgramLocalParameter4fvARB glProgramEnvParameter4dvARB glProgramLocalParameter4dvARB
glProgramEnvParameters4fvEXT glProgramLocalParameters4fvEXT
glUniform1fv glUniform2fv glUniform3fv glUniform4fv glUniform1iv glUniform2iv glUniform3iv glUniform4iv
glUniform1fvARB glUniform2fvARB glUniform3fvARB glUniform4fvARB glUniform1ivARB glUniform2ivARB glUniform3ivARB glUniform4ivARB
glUniformMatrix2fv glUniformMatrix3fv glUniformMatrix4fv glUniformMatrix2fvARB glUniformMatrix3fvARB glUniformMatrix4fvARB
glDrawBuffers glDrawBuffersARB glPixelStorei
""".split())


# One vertex attribute given as a vector of 1 to 4 values: GLREC_VECTOR(..., count), its vector
# the parameter v.
VECTOR = re.compile(r"^glVertexAttrib([1-4])N?(?:b|s|i|f|d|ub|us|ui|h)v(?:ARB|NV)?$")


def used_names():
    names = set()
    word = re.compile(r"\bgl[A-Z][A-Za-z0-9]+\b")
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            if "/tests" in base[len(ROOT):]:
                continue
            for f in files:
                if f.endswith((".cpp", ".h")):
                    with open(os.path.join(base, f), encoding="utf-8", errors="replace") as text:
                        names.update(word.findall(text.read()))
    return names


def prototypes():
    found = {}
    proto = re.compile(r"GLAPI\s+(.+?)\s*(?:GLAPIENTRY|APIENTRY)\s+(gl[A-Za-z0-9]+)\s*\((.*?)\)\s*;", re.S)
    for header in HEADERS:
        with open(header, encoding="utf-8") as text:
            for m in proto.finditer(text.read()):
                ret, name, params = m.group(1).strip(), m.group(2), " ".join(m.group(3).split())
                found.setdefault(name, (ret, params))
    return found


def argument_names(params):
    if params.strip() in ("", "void"):
        return []
    out = []
    for p in params.split(","):
        m = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*(\[[^\]]*\])?\s*$", p.strip())
        out.append(m.group(1))
    return out


def main():
    protos = prototypes()
    used = used_names()
    wanted = set()
    for n in used:
        for candidate in (n, n + "ARB", n + "EXT"):
            if candidate in protos:
                wanted.add(candidate)
    print("// Written by bench/mkglcalls.py from the system's GL headers: the GL entry points the")
    print("// program calls, each GLREC_CALL(return type, name, (parameters), (arguments)); GLREC_HAND for")
    print("// those the recorder defines by hand; GLREC_VECTOR(..., count) for a vertex attribute of")
    print("// count values handed over in v.")
    for name in sorted(wanted):
        ret, params = protos[name]
        args = ", ".join(argument_names(params))
        vector = VECTOR.match(name)
        if vector and name not in HAND and params.endswith("*v"):
            print(f"GLREC_VECTOR({ret}, {name}, ({params}), ({args}), {vector.group(1)})")
            continue
        kind = "GLREC_HAND" if name in HAND else "GLREC_CALL"
        print(f"{kind}({ret}, {name}, ({params}), ({args}))")


if __name__ == "__main__":
    sys.exit(main())
