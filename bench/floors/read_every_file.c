/* The floor of a command that looks at every session: list one directory and read each of its
 * "*.md" files once, start to end, doing nothing with the bytes. */
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 16];

int main(int argc, char **argv) {
  if (argc != 2) {
    return 2;
  }
  const int dir = open(argv[1], O_RDONLY | O_DIRECTORY);
  DIR *entries = dir < 0 ? NULL : fdopendir(dir);
  if (entries == NULL) {
    return 1;
  }
  const struct dirent *entry;
  while ((entry = readdir(entries)) != NULL) {
    const size_t length = strlen(entry->d_name);
    if (length < 3 || strcmp(entry->d_name + length - 3, ".md") != 0) {
      continue;
    }
    const int file = openat(dir, entry->d_name, O_RDONLY);
    if (file < 0) {
      return 1;
    }
    while (read(file, buffer, sizeof buffer) > 0) {
    }
    close(file);
  }
  closedir(entries);
  return 0;
}
