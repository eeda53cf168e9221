// The shared test pages: small CEPT streams that together show every attribute,
// colour rule, character size, mosaic kind and DRCS depth. The golden image tests
// render them; tests/display/pages/ holds the same streams as files
// (ZETI_REGENERATE_GOLDEN=1 writes them) for zeti-tool cept2png and the front end.
#pragma once

#include <string>
#include <vector>

namespace zeti_test {

struct TestPage {
  const char* name;  // also the file name: pages/<name>.cept
  std::string bytes;
};

const std::vector<TestPage>& test_pages();
const std::string& test_page(const char* name);

}  // namespace zeti_test
