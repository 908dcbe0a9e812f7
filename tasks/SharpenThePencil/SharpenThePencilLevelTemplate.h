#pragma once
#include "engine/Template.h"

// The sharpen-the-pencil level: the teacher's desk (standing in for the classroom's own)
// with an electric sharpener and three pencils (blunt, half-used and blunt, nearly sharp),
// the shavings, the sharpener loop, the perfect / nearly-there / not-sharp /
// ready-for-class banners and a hold prompt, on top of the shared level parts. The camera
// looks down over the desk from the teacher's chair, towards the class.
Template SharpenThePencilLevelTemplate();
