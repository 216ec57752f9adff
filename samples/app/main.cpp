// kiv_sample: writes the bundled sample project (sample.kiv, sample.kivc)
// into the folder given, by default the current one.
#include <cstdio>
#include <string>

#include "samples/sample/samplebuilding.h"

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    if (!kivsample::WriteSample(folder)) {
        std::fprintf(stderr, "kiv_sample: could not write the sample into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s/sample.kiv\n%s/sample.kivc\n", folder.c_str(), folder.c_str());
    return 0;
}
