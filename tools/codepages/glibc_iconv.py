"""Thin ctypes wrapper over the C library's iconv(3), shared by the code-page scripts.

The scripts use the C library's converters (not Python's own codecs) because the tables must
be the ones glibc's "CP932" and "EUC-JP" define: the tests compare against the same iconv.
"""
import ctypes
import ctypes.util

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p,
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]
_libc.gnu_get_libc_version.restype = ctypes.c_char_p

_FAILED = ctypes.c_size_t(-1).value


def libc_version():
    return _libc.gnu_get_libc_version().decode()


class Converter:
    """One iconv descriptor; calling it converts a whole byte string, or gives None when
    iconv refuses any part of it (invalid or incomplete input, or no mapping)."""

    def __init__(self, to_code, from_code):
        self._to, self._from = to_code, from_code
        self._handle = _libc.iconv_open(to_code.encode(), from_code.encode())
        if self._handle in (None, ctypes.c_void_p(-1).value):
            raise OSError(f"iconv_open({to_code!r}, {from_code!r}) failed")

    def __call__(self, data):
        _libc.iconv(self._handle, None, None, None, None)
        capacity = 8 * len(data) + 16
        source = ctypes.create_string_buffer(bytes(data), len(data))
        target = ctypes.create_string_buffer(capacity)
        in_ptr = ctypes.cast(source, ctypes.c_char_p)
        in_left = ctypes.c_size_t(len(data))
        out_ptr = ctypes.cast(target, ctypes.c_char_p)
        out_left = ctypes.c_size_t(capacity)
        if _libc.iconv(self._handle, ctypes.byref(in_ptr), ctypes.byref(in_left),
                       ctypes.byref(out_ptr), ctypes.byref(out_left)) == _FAILED:
            return None
        if _libc.iconv(self._handle, None, None, ctypes.byref(out_ptr), ctypes.byref(out_left)) == _FAILED:
            return None
        return target.raw[:capacity - out_left.value]
