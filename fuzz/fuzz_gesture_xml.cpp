// A mark template in the recognizer's XML format; a template that reads is also matched
// against its own points, so odd coordinates reach the recognizer too.
#include "FuzzTarget.h"

#include "gesture/PointCloudRecognizer.h"
#include "gesture/TemplateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto t = TemplateReader::Parse(AsText(data, size), &error);
    if (!t) return 0;
    PointCloudRecognizer r;
    if (r.AddTemplate(*t)) r.Recognize(t->points);
    return 0;
}
