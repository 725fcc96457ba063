/* The floor of a whole-process export: a plain C program that does only what `trivolute --export
 * FILE --force` must do to put a file in place, with bytes it does not compute. It reads the STL
 * bytes from SOURCE (a file the program exported once), writes them into an unnamed file in
 * DEST's folder (O_TMPFILE), syncs it, links it to a temporary name, renames that over DEST,
 * syncs the folder and exits: the same system calls the program's atomic writer makes.
 *
 *   export_floor SOURCE DEST
 *
 * export_bench's BM_ExportFloor runs it as a whole process, beside BM_CommandLineExport. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char* what, const char* path) {
    perror(path);
    fprintf(stderr, "export_floor: %s failed\n", what);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: export_floor SOURCE DEST\n");
        return 2;
    }
    const char* source = argv[1];
    const char* dest = argv[2];

    int in = open(source, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0) return fail("reading the source", source);
    char* bytes = malloc((size_t)st.st_size);
    if (bytes == NULL || read(in, bytes, (size_t)st.st_size) != st.st_size) return fail("reading the source", source);
    close(in);

    char folder[4096];
    const char* slash = strrchr(dest, '/');
    if (slash == NULL) {
        strcpy(folder, ".");
    } else {
        size_t n = (size_t)(slash - dest);
        if (n == 0) n = 1;
        if (n >= sizeof folder) return fail("naming the folder", dest);
        memcpy(folder, dest, n);
        folder[n] = '\0';
    }
    char temporary[4200];
    snprintf(temporary, sizeof temporary, "%s/.trivolute-tmp-00", folder);

    int out = open(folder, O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
    if (out < 0) return fail("opening an unnamed file", folder);
    if (write(out, bytes, (size_t)st.st_size) != st.st_size) return fail("writing", folder);
    if (fsync(out) != 0) return fail("syncing the file", folder);
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", out);
    if (linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) != 0) return fail("linking", temporary);
    if (rename(temporary, dest) != 0) return fail("renaming", dest);
    close(out);
    int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0) return fail("syncing the folder", folder);
    close(dir);
    free(bytes);
    return 0;
}
