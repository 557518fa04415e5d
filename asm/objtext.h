// Moved to objfile/objtext.h; this forwarding header goes once every user includes that one.
#pragma once
#include "objfile/objtext.h"
