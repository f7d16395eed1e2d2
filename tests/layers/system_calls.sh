#!/bin/sh
# The programs reach the host's file system, terminal and signals only
# through the system seam (common/system.cpp): no other object file of the
# program folders may call them. Reads the undefined symbols of every object
# file of those folders in the build tree BUILD (and of each OBJECT given)
# and names each call that goes around the seam.
#   tests/layers/system_calls.sh BUILD [OBJECT...]
set -eu
build=$1
shift
# The C library's names for them, with the checked forms that fortified
# builds call instead. (syscall is not among them: the C++ library's atomic
# waits inline it.)
forbidden='
open open64 openat openat64 __open_2 __open64_2 __openat_2 __openat64_2 creat creat64
close read __read_chk pread pread64 __pread_chk __pread64_chk readv
write pwrite pwrite64 writev
stat stat64 lstat lstat64 fstat fstat64 fstatat fstatat64 statx
__xstat __xstat64 __lxstat __lxstat64 __fxstat __fxstat64 __fxstatat __fxstatat64
statvfs statvfs64 fstatvfs fstatvfs64 statfs statfs64
getdents64 opendir fdopendir readdir readdir64 closedir scandir
getcwd __getcwd_chk get_current_dir_name readlink readlinkat __readlink_chk __readlinkat_chk
realpath __realpath_chk access faccessat euidaccess
mkdir mkdirat unlink unlinkat rename renameat rmdir chmod fchmod chown fchown
lseek lseek64 ftruncate ftruncate64 fsync fdatasync dup dup2 dup3 pipe pipe2 fcntl fcntl64
getxattr lgetxattr fgetxattr setxattr fsetxattr listxattr
fopen fopen64 fdopen freopen freopen64
tcgetattr tcsetattr tcflush tcdrain cfmakeraw ioctl isatty ttyname ttyname_r
poll __poll_chk ppoll select pselect epoll_wait
signal sigaction sigprocmask pthread_sigmask raise kill _exit _Exit getpid
madvise
'
list=$(mktemp)
trap 'rm -f "$list"' EXIT
printf '%s\n' $forbidden >"$list"
status=0
found=0
for object in $(find "$build/common" "$build/dos" "$build/console" "$build/ui" \
    "$build/lister" "$build/setup" -path '*/CMakeFiles/*.dir/*' -name '*.o' | sort) "$@"; do
    case $object in */luma_common.dir/system.cpp.o) continue ;; esac
    found=$((found + 1))
    symbols=$(nm -u "$object" | awk '{print $2}' | sed 's/@.*//')
    for symbol in $(printf '%s\n' "$symbols" | grep -Fx -f "$list"); do
        echo "${object#"$build"/}: calls $symbol outside the system seam"
        status=1
    done
    if printf '%s\n' "$symbols" | grep -q '^_ZN[K]*St10filesystem'; then
        echo "${object#"$build"/}: uses std::filesystem outside the system seam"
        status=1
    fi
done
if [ "$found" -lt 20 ]; then
    echo "only $found object files under $build: is it a build tree?"
    exit 1
fi
exit $status
