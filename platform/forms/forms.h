// Everything of the forms layer in one include: the Desktop, forms and their lazy holders, the
// controls and control arrays.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/form_ref.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/pane.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer_control.h"
#include "platform/forms/types.h"
#include "platform/forms/user_control.h"
