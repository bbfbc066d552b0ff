#pragma once

// Configuration files as engineers name them, each with the name every file
// made for it or looked for beside it carries, and the name an earlier
// version cut at the first "." of the file name (the same when that cut was
// right). The last lies in a folder whose own name holds a ".".
struct ConfigurationNameCase {
  const char* file;  // relative to the folder the test keeps its files in
  const char* name;
  const char* firstDotName;
};

inline constexpr ConfigurationNameCase kConfigurationNameCases[] = {
    {"St. Johns Rd.QSD", "St. Johns Rd", "St"},
    {"a.b.c.QSD", "a.b.c", "a"},
    {"plain.QSD", "plain", "plain"},
    {"x.qsd", "x", "x"},
    {"x.y/site.QSD", "site", "site"},
};
