// Moved to objfile/objfile.h; this forwarding header goes once every user includes that one.
#pragma once
#include "objfile/objfile.h"
