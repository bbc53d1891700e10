unit Canvas;

interface

uses
  Shapes;

type
  TCanvasState = (csIdle, csDrawing);

  TDrawingObject = object
    X, Y: Integer;
    procedure MoveTo(AX, AY: Integer);
  end;

  IPaintTarget = interface(IDrawable)
    procedure Invalidate;
  end;

  TCanvas = class(TObject, IPaintTarget)
  private
    FState: TCanvasState;
    FShapes: array of TShape;
  public
    procedure Add(AShape: TShape);
    procedure Draw;
    procedure Invalidate;
    procedure Paint;
    property State: TCanvasState read FState;
  end;

  TLayeredCanvas = class(TCanvas)
  public
    procedure Paint; reintroduce;
  end;

implementation

procedure TDrawingObject.MoveTo(AX, AY: Integer);
begin
  X := AX;
  Y := AY;
end;

procedure TCanvas.Add(AShape: TShape);
begin
  SetLength(FShapes, Length(FShapes) + 1);
  FShapes[High(FShapes)] := AShape;
end;

procedure TCanvas.Paint;
var
  I: Integer;
begin
  FState := csDrawing;
  for I := 0 to High(FShapes) do
    FShapes[I].Draw;
  FState := csIdle;
end;

procedure TLayeredCanvas.Paint;
begin
  inherited Paint;
end;

end.
