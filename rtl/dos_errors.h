#pragma once
// The one map from a host errno to the DOS error codes of rtl/dos_attributes.h, used by the
// file services and by the text files alike.

namespace rtl {

// The DOS code for the errno of a failed host call: 0 stays 0; every refusal (permissions, a
// busy or non-empty entry, a directory where a file was meant) is 5, a read-only file system
// 150 (a write-protected disk), a full disk 101, and whatever has no DOS counterpart 31.
int DosErrorOfErrno(int hostErrno);

}  // namespace rtl
