 include "f.s"
 include "f.s"
